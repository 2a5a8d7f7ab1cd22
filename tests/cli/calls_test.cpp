#include "call.h"

#include "document/image_files.h"
#include "document/project_file.h"
#include "support/loopback_server.h"
#include "support/pictures.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <sys/stat.h>

TEST_F(CommandLine, SaysWrongWordsInOneSentence)
{
    const QString image = picture("a.png");
    const struct {
        QStringList words;
        QString sentence;
    } wrong[]{
        {{"render"}, "see lumenpost render --help."},
        {{"render", "x", "--bogus", "--output", "y.png"}, "--bogus"},
        {{"render", "--output"}, "--output"},
        {{"capture"}, "see lumenpost capture --help."},
        {{"capture", "region", "1,2"}, "X,Y,WxH"},
        {{"capture", "region", "1,2,0x9"}, "X,Y,WxH"},
        {{"capture", "screen", "--delay", "soon"}, "--delay"},
        {{"capture", "window", "front"}, "front"},
        {{"capture", "bogus"}, "\"bogus\""},
        {{"stitch", image, "--output", "o.xyz"}, "\"o.xyz\" has none of the extensions"},
        {{"render", "p", "--output", "o.gif"}, "\"o.gif\""},
        {{"library"}, "see lumenpost library --help."},
        {{"library", "list", "--filter", "blue"}, "blue"},
        {{"library", "list", "--sort", "blue"}, "blue"},
        {{"redact", image, "--mode", "names", "--output", "b.png"},
         "\"names\" is not sensitive, allText or faces"},
        {{"describe", image, "--action", "sing"}, "\"sing\" is not describe"},
        {{"stitch", image}, "--output"},
        {{"nonsense"}, "nonsense"},
    };
    for (const auto &call_ : wrong)
        EXPECT_TRUE(isRefused(call(call_.words), 2, call_.sentence)) << call_.words.join(' ').toStdString();
}

TEST_F(CommandLine, SaysWhyItFailedInOneSentence)
{
    const QString image = picture("a.png");
    QFile broken(path("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\nand no more");
    broken.close();
    picture("library/in.png");
    const QString library = path("library");
    ASSERT_EQ(mkfifo(qUtf8Printable(path("pipe.png")), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("endless.png")));
    const struct {
        QStringList words;
        QString sentence;
    } failing[]{
        {{"render", "nowhere", "--output", "o.png"}, "nowhere"},
        {{"render", "a.png", "--project", "none.json", "--output", "o.png"}, path("none.json")},
        {{"render", "a.png", "--project", "endless.png", "--output", "o.png"}, path("endless.png")},
        {{"stitch", "a.png", "none.png", "--output", "o.png"}, path("none.png")},
        {{"stitch", "broken.png", "--output", "o.png"}, path("broken.png")},
        {{"stitch", "a.png", "--output", "nowhere/o.png"}, path("nowhere/o.png")},
        {{"text", "broken.png"}, path("broken.png")},
        {{"boxes", "none.png"}, path("none.png")},
        {{"boxes", "pipe.png"}, path("pipe.png") + " is no regular file"},
        {{"faces", "endless.png"}, path("endless.png") + " is no regular file"},
        {{"redact", "none.png", "--mode", "faces", "--output", "o.png"}, path("none.png")},
        {{"describe", "none.png"}, path("none.png")},
        {{"describe", "a.png"}, "key"},
        {{"library", "add", "none.png", "--library", library}, path("none.png")},
        {{"library", "rename", "none.png", "b", "--library", library}, "none.png"},
        {{"library", "trash", image, "--library", library}, "not in the Library"},
        {{"capture", "screen", "--output", "o.png"}, "isplay"},
        {{"capture", "region", "0,0,10x10", "--output", "o.png"}, "isplay"},
        {{"displays", "--json"}, "isplay"},
        {{"windows", "--json"}, "isplay"},
        {{}, "display"},
    };
    for (const auto &call_ : failing)
        EXPECT_TRUE(isRefused(call(call_.words), 1, call_.sentence)) << call_.words.join(' ').toStdString();
    EXPECT_TRUE(isRefused(call({"mp4", "a.png", "--output", "./a.png"}), 2, "The film itself"));
    EXPECT_FALSE(QFile::exists(path("o.png")));
    EXPECT_EQ(filesIn("library"), QStringList{"in.png"});
}

TEST_F(CommandLine, TakesNamesOfAnyBytes)
{
    picture("a.png");
    const Outcome joined = callThrough("f=$(printf 'caf\\351.png'); mv a.png \"$f\";", {"stitch"},
                                       "\"$f\" --output o.png; s=$?; rm \"$f\"; exit $s");
    EXPECT_TRUE(isDone(joined));
    EXPECT_EQ(QImage(path("o.png")).size(), QSize(64, 48));
}

TEST_F(CommandLine, WritesAPngWhereTheAskedFormatCannotHoldThePicture)
{
    picture("tall.png", {8, 70000});
    picture("o.png");
    const Outcome joined = call({"stitch", "tall.png", "--output", "o.jpg"});
    EXPECT_EQ(joined.status, 0);
    EXPECT_EQ(joined.output, path("o 2.png") + "\n");
    EXPECT_TRUE(joined.errors.contains(path("o.jpg") + " can't hold 8 × 70000 pixels"))
        << joined.errors.toStdString();
    EXPECT_EQ(ImageFiles::pixelSize(path("o 2.png")), QSize(8, 70000));
    EXPECT_EQ(QImage(path("o.png")).size(), QSize(64, 48));
    EXPECT_FALSE(QFile::exists(path("o.jpg")));
}

TEST_F(CommandLine, KeepsTheOldFileWhenTheDiskIsFull)
{
    const QString target = picture("target.png", {3, 3}, Qt::red);
    const auto bytes = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    QImage noise(200, 200, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x)
            noise.setPixel(x, y, 0xff000000 | ((seed = seed * 1664525 + 1013904223) >> 8));
    }
    ASSERT_TRUE(noise.save(path("noise.png")));
    EXPECT_TRUE(isRefused(callWithFullDisk({"stitch", "noise.png", "--output", target}), 1, "target.png"));
    EXPECT_EQ(bytes(), before);
    const Outcome mute = callThrough("exec", {"stitch", "noise.png", "--output", "noise2.png"}, ">/dev/full");
    EXPECT_TRUE(isRefused(mute, 1, "printed"));
    QFile::remove(path("noise2.png"));
    EXPECT_EQ(filesIn("."), (QStringList{"noise.png", "target.png"}));
}

TEST_F(CommandLine, KeepsALibraryInTheFolderOfTheCall)
{
    picture("one.png", {20, 10});
    picture("two.png", {30, 10});
    const QString library = path("library");

    const Outcome added = call({"--library", library, "library", "add", "one.png", "two.png"});
    EXPECT_TRUE(isDone(added));
    ASSERT_EQ(added.lines().size(), 2);
    for (const QString &file : added.lines())
        EXPECT_EQ(QFileInfo(file).path(), library);

    const Outcome renamed = call({"library", "rename", added.lines()[0], "first", "--library", library});
    EXPECT_TRUE(isDone(renamed));
    EXPECT_EQ(renamed.output, library + "/first.png\n");

    set("LUMENPOST_LIBRARY", library);
    const Outcome listed = call({"library", "list", "--json"});
    EXPECT_TRUE(isDone(listed));
    ASSERT_EQ(listed.json().array().size(), 2) << listed.output.toStdString();
    QStringList keys = listed.json()[0].toObject().keys();
    EXPECT_EQ(keys, (QStringList{"bytes", "collections", "date", "favorite", "path", "source"}));

    EXPECT_TRUE(isDone(call({"library", "trash", "first.png"})));
    EXPECT_FALSE(QFile::exists(library + "/first.png"));
    EXPECT_EQ(call({"library", "list"}).lines().size(), 1);
    EXPECT_EQ(call({"library", "list", "--filter", "videos"}).output, QString());

    // The folder is the call's own: another one sees nothing of it.
    QDir().mkpath(path("other"));
    EXPECT_EQ(call({"library", "list", "--json", "--library", path("other")}).json(),
              QJsonDocument(QJsonArray()));
}

TEST_F(CommandLine, RendersAProjectWithAndWithoutEffects)
{
    QImage base = filled({40, 30});
    Annotation box;
    box.kind = ToolKind::Rectangle;
    box.style = 2;
    box.start = {10, 10};
    box.end = {30, 20};
    box.color = Qt::red;
    Effects effects;
    effects.shadow = true;
    ASSERT_TRUE(ProjectFile::write(path("project"), base, ProjectFile::describing({box}, effects)));

    const Outcome flat = call({"render", "project", "--output", "flat.png", "--flattened"});
    EXPECT_TRUE(isDone(flat));
    EXPECT_EQ(flat.output, path("flat.png") + "\n");
    const QImage seen(path("flat.png"));
    EXPECT_EQ(seen.size(), base.size());
    EXPECT_EQ(seen.pixel(20, 15), qRgb(255, 0, 0));
    EXPECT_TRUE(isDone(call({"render", "project", "--output", "whole.png"})));
    EXPECT_GT(QImage(path("whole.png")).width(), base.width());
}

TEST_F(CommandLine, TellsThatNothingWasFound)
{
    picture("blank.png", {200, 100});
    EXPECT_EQ(call({"text", "blank.png"}).status, 3);
    EXPECT_EQ(call({"text", "blank.png", "--language", "eng"}).status, 3);
    const Outcome unknown = call({"text", "blank.png", "--language", "xx", "--language", "eng"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.errors.count("“xx”"), 1) << unknown.errors.toStdString();
    const Outcome boxes = call({"boxes", "blank.png"});
    EXPECT_EQ(boxes.status, 3);
    EXPECT_EQ(boxes.json(), QJsonDocument(QJsonArray()));
    EXPECT_EQ(call({"faces", "blank.png"}).status, 3);
    // What coordinates mean is told with them.
    const QJsonObject told = call({"boxes", "blank.png", "--json"}).json().object();
    EXPECT_EQ(told.keys(), (QStringList{"boxes", "coordinates", "size"}));
    EXPECT_EQ(told.value("size").toArray(), (QJsonArray{200, 100}));
    EXPECT_EQ(call({"text", "blank.png", "--json"}).json()[0]["coordinates"], told.value("coordinates"));
    EXPECT_TRUE(call({"boxes", "--help"}).output.contains("fractions of the picture"));
    const Outcome hidden = call({"redact", "blank.png", "--mode", "allText", "--output", "o.png", "--json"});
    EXPECT_EQ(hidden.status, 3);
    EXPECT_EQ(hidden.json().object().value("count").toInt(-1), 0);
    EXPECT_FALSE(QFile::exists(path("o.png")));
}

TEST_F(CommandLine, LeavesKindsOfPrivateTextThatTheCallOrTheSettingsName)
{
    QImage image(600, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(20, 50, "to DE89 3704 0044 0532 0130 00");
    painter.drawText(20, 100, "Password: hunter7");
    painter.end();
    ASSERT_TRUE(image.save(path("kinds.png")));
    const auto count = [&](const QStringList &more) {
        return call(QStringList{"boxes", "kinds.png", "--sensitive"} + more).json().array().size();
    };
    EXPECT_EQ(count({}), 2);
    EXPECT_EQ(count({"--leave", "password", "--leave", "mac"}), 1);
    EXPECT_EQ(call({"boxes", "kinds.png", "--leave", "names"}).status, 2);
    const QString config = path("home/XDG_CONFIG_HOME/com.oakfenrow.lumenpost");
    ASSERT_TRUE(QDir().mkpath(config));
    QFile settings(config + "/defaults.json");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"privateKindsOff": ["password", 7]})");
    settings.close();
    EXPECT_EQ(count({}), 1);
}

TEST_F(CommandLine, LeavesNothingOfASecretInAnyKindOfPicture)
{
    const QString secret = "ghp_19FlY0mG1ylvuhfJXqIEnomef2mSJ5CMTIeg";
    const auto written = [&](const QColor &ground, const QColor &ink) {
        QImage image(900, 200, QImage::Format_ARGB32);
        image.fill(ground);
        QPainter painter(&image);
        QFont font("DejaVu Sans Mono");
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(20, 60, "Harbour office");
        painter.drawText(20, 120, "token " + secret);
        painter.end();
        image.setText("Comment", secret);
        return image;
    };
    const QImage dark = written(QColor(30, 30, 34), QColor(220, 220, 225));
    const QImage light = written(Qt::white, Qt::black);
    const std::pair<QString, QImage> pictures[]{
        {"black on nothing.png", written(Qt::transparent, Qt::black)},
        {"white on nothing.png", written(Qt::transparent, Qt::white)},
        {"translucent.png", written(QColor(20, 30, 60, 128), QColor(240, 240, 240))},
        {"deep.png", light.convertToFormat(QImage::Format_RGBA64)},
        {"palette.png", light.convertToFormat(QImage::Format_Indexed8)},
        {"grey.png", light.convertToFormat(QImage::Format_Grayscale8)},
        {"photo.jpg", dark},
        {"scan.tif", dark},
        {"phone.heic", dark},
    };
    for (const auto &[name, image] : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QString output = "hidden " + QString(name).replace(".tif", " scan.png");
        if (name.endsWith("heic"))
            ASSERT_TRUE(ImageFiles::write(image, path(name)));
        else
            ASSERT_TRUE(image.save(path(name)));
        const Outcome hidden = call({"redact", name, "--mode", "sensitive", "--output", output, "--json"});
        EXPECT_TRUE(isDone(hidden));
        ASSERT_EQ(hidden.json()["count"].toInt(), 1) << hidden.output.toStdString();
        const QJsonArray r = hidden.json()["rects"][0].toArray();
        const QRect rect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        EXPECT_TRUE(rect.contains(QRect(95, 102, 480, 22)));
        EXPECT_FALSE(rect.intersects(QRect(20, 40, 200, 25)));

        // Neither in its metadata, nor to be read, nor does the ink stand out from what is around it.
        QFile file(path(output));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("ghp_"));
        const QString left = call({"text", output}).output;
        // Noise can be read as letters; five of the secret's own in a row are no chance.
        for (qsizetype i = 0; i + 5 <= secret.size(); ++i)
            EXPECT_FALSE(left.contains(secret.mid(i, 5), Qt::CaseInsensitive)) << left.toStdString();
        const QImage seen = ImageFiles::read(path(output)).value().convertToFormat(QImage::Format_ARGB32);
        double onInk = 0;
        double beside = 0;
        int inked = 0;
        int clear = 0;
        for (int y = rect.top() + 4; y <= rect.bottom() - 4; ++y) {
            for (int x = rect.left() + 4; x <= rect.right() - 4; ++x) {
                const bool isInk = qGray(light.pixel(x, y)) < 128;
                (isInk ? inked : clear) += 1;
                (isInk ? onInk : beside) += qGray(seen.pixel(x, y)) * qAlpha(seen.pixel(x, y)) / 255.0;
            }
        }
        EXPECT_NEAR(onInk / inked, beside / clear, 12);
    }
}

TEST_F(CommandLine, PrintsWhatTheServiceRepliesAndTellsThatItSaidNothing)
{
    const QString config = path("home/XDG_CONFIG_HOME/com.oakfenrow.lumenpost");
    ASSERT_TRUE(QDir().mkpath(config));
    QFile secrets(config + "/secrets.json");
    ASSERT_TRUE(secrets.open(QIODevice::WriteOnly));
    secrets.write(R"({"com.oakfenrow.lumenpost": {"anthropic-api-key": "key-17"}})");
    secrets.close();
    picture("a.png");
    const auto describe = [&](const QByteArray &content) {
        const LoopbackServer server(LoopbackServer::reply(R"({"content":[)" + content + "]}"));
        set("LUMENPOST_MESSAGES_URL", server.url());
        return call({"describe", "a.png", "--action", "caption"});
    };
    const Outcome told = describe(R"({"type":"text","text":" A quay. "})");
    EXPECT_TRUE(isDone(told));
    EXPECT_EQ(told.output, "A quay.\n");
    EXPECT_TRUE(isRefused(describe(""), 3, "no text"));
}

TEST_F(CommandLine, JoinsFramesAndTellsThemAsOneDocument)
{
    picture("a.png");
    const Outcome joined = call({"stitch", "a.png", "a.png", "--output", "o.png", "--json"});
    EXPECT_TRUE(isDone(joined));
    EXPECT_EQ(joined.json().object().value("accepted").toInt(), 1);
    EXPECT_EQ(joined.json().object().value("size").toArray(), (QJsonArray{64, 48}));
    EXPECT_EQ(QImage(path("o.png")).size(), QSize(64, 48));
}

TEST_F(CommandLine, TellsItsManualAndCompletionsFromTheParser)
{
    const Outcome manual = call({"--manual"});
    EXPECT_TRUE(isDone(manual));
    EXPECT_TRUE(manual.output.contains("\n.SS library rename\n"));
    EXPECT_TRUE(manual.output.contains("\n.B \\-\\-delay S\n")) << manual.output.toStdString();
    EXPECT_FALSE(manual.output.contains("clipboard\\-owner"));

    ASSERT_TRUE(isDone(callThrough("", {"--completion", "bash"}, "> completion")));
    const auto offered = [&](const QString &words, int at) {
        const QString script = QStringLiteral("bash -c 'source ./completion; COMP_WORDS=(lumenpost %1); "
                                              "COMP_CWORD=%2; _lumenpost; echo ${COMPREPLY[@]}' #")
                                   .arg(words)
                                   .arg(at);
        return callThrough(script, {}).output.trimmed();
    };
    EXPECT_EQ(offered("capture \"\"", 2), "screen region window");
    EXPECT_EQ(offered("--library x library li", 4), "list");
    EXPECT_EQ(offered("stitch frame.png --o", 3), "--output");
    EXPECT_EQ(offered("render com", 2), "completion");
    for (const QString shell : {"zsh", "fish"})
        EXPECT_TRUE(call({"--completion", shell}).output.contains("lumenpost"));
    EXPECT_TRUE(isRefused(call({"--completion", "cmd"}), 2, "bash, zsh or fish"));
}
