#include "../call.h"

#include "document/image_files.h"
#include "support/xdotool.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QtTest/QTest>

class CaptureCalls : public CommandLine {
protected:
    CaptureCalls() : CommandLine(Screen::Desktop) {}
};

TEST_F(CaptureCalls, ListWhatCanBeCapturedAndCaptureIt)
{
    QLabel window(QStringLiteral("A window"));
    window.resize(300, 200);
    window.setWindowTitle("Quay ledger");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const Outcome displays = call({"displays", "--json"});
    EXPECT_TRUE(isDone(displays));
    const QJsonObject display = displays.json()[0].toObject();
    EXPECT_EQ(display.keys(), (QStringList{"frame", "id", "scale"}));
    const QJsonArray frame = display.value("frame").toArray();
    const QSize size(frame[2].toInt(), frame[3].toInt());

    const QString number = QString::number(display.value("id").toInteger());
    for (const QString name : {"screen.png", "screen.jpg", "screen.heic"}) {
        const Outcome taken = call({"capture", "screen", "--display", number, "--cursor", "--output", name});
        EXPECT_TRUE(isDone(taken));
        EXPECT_EQ(taken.output, path(name) + "\n");
        const auto image = ImageFiles::read(path(name));
        ASSERT_TRUE(image) << name.toStdString();
        EXPECT_EQ(image->size(), size * display.value("scale").toDouble());
    }

    const Outcome windows = call({"windows", "--json"});
    EXPECT_TRUE(isDone(windows));
    qint64 id = 0;
    QString owner;
    for (const auto &entry : windows.json().array()) {
        const QJsonArray place = entry.toObject().value("frame").toArray();
        if (place[2].toInt() >= 300 && place[2].toInt() < 340) {
            id = entry.toObject().value("id").toInteger();
            owner = entry.toObject().value("owner").toString();
        }
    }
    ASSERT_NE(id, 0) << windows.output.toStdString();
    EXPECT_TRUE(windows.output.contains("\"title\":\"Quay ledger\"")) << windows.output.toStdString();
    EXPECT_TRUE(isDone(call({"capture", "window", QString::number(id), "--output", "window.png"})));
    EXPECT_GE(QImage(path("window.png")).width(), 300);
    EXPECT_TRUE(
        isDone(call({"capture", "window", QString::number(id), "--client-area", "--output", "client.png"})));
    EXPECT_LT(QImage(path("client.png")).height(), QImage(path("window.png")).height())
        << "without the title that the window manager drew";

    const Outcome kept = call({"capture", "region", "10,10,40x30", "--library", path("library")});
    EXPECT_TRUE(isDone(kept));
    EXPECT_EQ(QFileInfo(kept.output.trimmed()).path(), path("library"));
    EXPECT_EQ(QImage(kept.output.trimmed()).size(), QSize(40, 30) * display.value("scale").toDouble());

    // The Library knows whose window it shows, whichever is in front.
    ASSERT_FALSE(owner.isEmpty());
    QProcess other;
    other.start("xterm", {"-geometry", "40x10+600+400"});
    const auto front = [this] { return call({"windows", "--json"}).json()[0]["owner"].toString(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return front() != owner; }, 10000));
    set("LUMENPOST_LIBRARY", path("library"));
    const QString shot = call({"capture", "window", QString::number(id)}).output.trimmed();
    QString source;
    for (const auto &item : call({"library", "list", "--json"}).json().array()) {
        if (item.toObject().value("path").toString() == shot)
            source = item.toObject().value("source").toString();
    }
    EXPECT_EQ(source, owner);
    other.kill();
    other.waitForFinished();
}

TEST_F(CaptureCalls, TakeTheDisplayThatIsNamedOrHasThePointer)
{
    const QJsonArray displays = call({"displays", "--json"}).json().array();
    ASSERT_EQ(displays.size(), 2);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window.setStyleSheet("background: #fe01fd");
    for (const auto &shown : displays) {
        const QJsonArray frame = shown.toObject().value("frame").toArray();
        const QPoint corner(frame[0].toInt(), frame[1].toInt());
        window.setGeometry(QRect(corner + QPoint(100, 100), QSize(60, 60)));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const auto isSeen = [this](const QStringList &words) {
            const Outcome taken = call(QStringList{"capture", "screen", "--output", "o.png"} + words);
            return taken.status == 0 && QImage(path("o.png")).pixelColor(130, 130) == QColor(0xfe, 1, 0xfd);
        };
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const bool first = isSeen({"--display", "0"}), second = isSeen({"--display", "1"});
            return first != second;
        }));
        for (const auto &asked : displays) {
            const QString id = QString::number(asked.toObject().value("id").toInteger());
            EXPECT_EQ(isSeen({"--display", id}), asked == shown) << id.toStdString();
            const QJsonArray at = asked.toObject().value("frame").toArray();
            xdotool(
                {"mousemove", QString::number(at[0].toInt() + 500), QString::number(at[1].toInt() + 500)});
            EXPECT_EQ(isSeen({}), asked == shown) << "under the pointer";
        }
    }
}

TEST_F(CaptureCalls, HideASecretTypedIntoATerminalAlsoWhereItsEdgeBreaksIt)
{
    QProcess terminal;
    terminal.start("xterm", {"-geometry", "48x8+100+100", "-T", "Quay", "-fa", "DejaVu Sans Mono", "-fs",
                             "13", "-e", "printf 'Harbour office\\n\\n'; cat"});
    const QString typed = "export TOKEN=ghp_19FlY0mG1ylvuhfJXqIEnomef2mSJ5CMTIeg";
    const auto screen = [this] {
        return call({"capture", "region", "60,60,600x240", "--output", "screen.png"}).status == 0
                   ? call({"text", "screen.png"}).output
                   : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen().contains("Harbour office"); }, 10000));
    xdotool({"mousemove", "300", "150", "click", "1", "type", "--delay", "5", typed + "\n"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen().contains("export TOKEN="); }, 10000));
    const Outcome hidden =
        call({"redact", "screen.png", "--mode", "sensitive", "--output", "hidden.png", "--json"});
    EXPECT_TRUE(isDone(hidden));
    EXPECT_GE(hidden.json()["count"].toInt(), 2) << screen().toStdString();
    const QString left = call({"text", "hidden.png"}).output;
    EXPECT_TRUE(left.contains("Harbour office")) << left.toStdString();
    for (qsizetype i = typed.indexOf('_'); i + 4 <= typed.size(); ++i)
        EXPECT_FALSE(left.contains(typed.mid(i, 4))) << left.toStdString();
    terminal.kill();
    terminal.waitForFinished();
}

TEST_F(CaptureCalls, ScrollARegionAndSayWhyItEndedOrWhyThereIsNothing)
{
    QFile text(path("lines.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    for (int i = 0; i < 90; ++i)
        text.write(QByteArray::number(i * 7919 % 1000) + " of " + QByteArray::number(i) + '\n');
    text.close();
    QProcess reader;
    reader.start("xterm", {"-geometry", "60x24+50+50", "-xrm", "XTerm*alternateScroll:true", "-e", "less",
                           path("lines.txt")});
    QRectF frame;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QJsonArray listed = call({"windows", "--json"}).json().array();
            const QJsonArray numbers = listed.isEmpty() ? QJsonArray() : listed[0]["frame"].toArray();
            if (numbers.size() == 4)
                frame = QRectF(numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble(),
                               numbers[3].toDouble());
            return frame.width() > 200;
        },
        10000));
    QTest::qWait(500);
    const auto scroll = [&](const QRectF &of) {
        return call({"scroll",
                     QString("%1,%2,%3x%4").arg(of.x()).arg(of.y()).arg(of.width()).arg(of.height()),
                     "--library", path("library"), "--json"});
    };
    const Outcome whole = scroll(frame);
    EXPECT_EQ(whole.status, 0) << whole.errors.toStdString();
    EXPECT_EQ(whole.json()["reason"], "end");
    EXPECT_GT(QImage(whole.json()["path"].toString()).height(), 2 * frame.height());
    const qsizetype before = filesIn("library").size();
    EXPECT_TRUE(
        isRefused(scroll(QRectF(frame.right() + 20, 20, 200, 300)), 3, "Nothing in that region scrolled."));
    EXPECT_EQ(filesIn("library").size(), before) << "no picture is kept unasked";
    reader.kill();
    reader.waitForFinished();
}

TEST_F(CaptureCalls, SayWhatCannotBeCaptured)
{
    EXPECT_TRUE(isRefused(call({"capture", "window", "1", "--output", "o.png"}), 3, "window"));
    EXPECT_TRUE(isRefused(call({"capture", "region", "90000,0,10x10", "--output", "o.png"}), 3, "region"));
    EXPECT_TRUE(isRefused(call({"capture", "screen", "--display", "99", "--output", "o.png"}), 3, "99"));
    EXPECT_TRUE(isRefused(call({"capture", "screen", "--bogus"}), 2, "--bogus"));
    EXPECT_TRUE(isRefused(call({"capture", "screen", "--output", "nowhere/o.png"}), 1, "o.png"));
    EXPECT_TRUE(isRefused(callWithFullDisk({"capture", "screen", "--output", "o.png"}), 1, "o.png"));
    EXPECT_EQ(filesIn("."), QStringList());
}
