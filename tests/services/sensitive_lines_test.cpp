#include "services/sensitive_lines.h"

#include <gtest/gtest.h>

namespace {

constexpr double kCellWidth = 0.01;
constexpr double kLineHeight = 0.02;

// Lines as a terminal lays them out: every character in its cell, one line right under another. Blanks at the
// left of a line put it farther right. `lost` characters take no room of their own.
QList<RecognizedLine> terminal(const QStringList &texts)
{
    QList<RecognizedLine> lines;
    for (qsizetype row = 0; row < texts.size(); ++row) {
        const QString text = texts[row].trimmed();
        if (text.isEmpty())
            continue;
        const double left = kCellWidth * double(texts[row].indexOf(text.front()));
        const double bottom = 0.9 - kLineHeight * double(row);
        RecognizedLine line{
            text, QRectF(left, bottom, kCellWidth * double(text.size()), kLineHeight * 0.8), {}, 1};
        for (qsizetype i = 0; i < text.size(); ++i)
            line.characters.append(text[i] == ' ' ? QRectF()
                                                  : QRectF(left + kCellWidth * double(i), bottom,
                                                           kCellWidth * 0.8, kLineHeight * 0.8));
        lines.append(line);
    }
    return lines;
}

// What is found, line by line, with | between the lines that have something.
std::string foundIn(const QList<RecognizedLine> &lines)
{
    QStringList texts;
    const auto matches = SensitiveText::matchesInReadLines(lines);
    for (qsizetype i = 0; i < lines.size(); ++i)
        for (const auto &match : matches[i])
            texts.append(lines[i].text.mid(match.start, match.length));
    return texts.join('|').toStdString();
}
std::string found(const QStringList &texts)
{
    return foundIn(terminal(texts));
}

} // namespace

TEST(SensitiveLines, FindsAKeyThatTheEdgeOfAWindowBroke)
{
    EXPECT_EQ(found({"$ export TOKEN=ghp_19FlY0mG1y", "lvuhfJXqIEnomef2mSJ5CMTIeg", "$ ls"}),
              "ghp_19FlY0mG1y|lvuhfJXqIEnomef2mSJ5CMTIeg");
    EXPECT_EQ(found({"PAY=pk_live_pqnX1fkkjb", "d93oQGXy9KTUMA next"}), "pk_live_pqnX1fkkjb|d93oQGXy9KTUMA");
    EXPECT_EQ(found({"Web token", "eyJPE0SPgjtHfb1F6w70.WAKa", "dYEjW1W5bSapfQ7Dh3yEg42ix",
                     "Zm9vQmFyQmF6.Q2x1Yk1", "Ends tonight"}),
              "eyJPE0SPgjtHfb1F6w70.WAKa|dYEjW1W5bSapfQ7Dh3yEg42ix|Zm9vQmFyQmF6.Q2x1Yk1");
    EXPECT_EQ(found({"  id of the file: f83fd989e60f2104", "02362d53c9efc6d8  notes.txt"}),
              "f83fd989e60f2104|02362d53c9efc6d8");
    EXPECT_EQ(found({"-H 'Bearer sk-b2ZDS0IJoTNiStgnUZtK6iyzN", "wv'"}), "sk-b2ZDS0IJoTNiStgnUZtK6iyzN|wv");
    EXPECT_EQ(found({"[12:34:15] user anna.k@river", "bank.example from afar"}), "anna.k@river|bank.example");
    EXPECT_EQ(found({"[12:34:15] connection from 10.4", "4.7.21 is open"}), "10.4|4.7.21");
    // Broken after a hyphen or at a blank, as words are, and so with some room left.
    EXPECT_EQ(found({"Hello Yara, the key is pk-proj-", "iABcXu1GQcyjVmGG1Y0sXgFS and my number is +31 85",
                     "269 25 25 and my mail copper@valley-", "heron.example by noon"}),
              "pk-proj-|iABcXu1GQcyjVmGG1Y0sXgFS|+31 85|269 25 25|copper@valley-|heron.example");
    EXPECT_EQ(found({"xoxr-11403316575-Ry9ZbjEedf", "ViuhEj", "version 8.5.2"}),
              "xoxr-11403316575-Ry9ZbjEedf|ViuhEj");
    EXPECT_EQ(found({"curl -H 'Bearer eyJFOfEfIsaGWiXbY6WXxmm,", "mS2PdLbt8OJEhSqN'"}),
              "eyJFOfEfIsaGWiXbY6WXxmm,|mS2PdLbt8OJEhSqN");
    EXPECT_EQ(found({"SUM=Y1j0ipJNVBLCvn$228PJhCzkqhOEe5RNWxK"}), "Y1j0ipJNVBLCvn$228PJhCzkqhOEe5RNWxK");
    EXPECT_EQ(found({"my number (265)", "017-0978 today"}), "(265)|017-0978");
    // A blank, a bracket and a currency sign are slips of reading.
    EXPECT_EQ(found({"KEYS2=mtQELsSpbVgAy0fAc4u", "O48H33b£71M0 s1aXZ9)Joay", "0Qh6ciLMX5ak"}),
              "mtQELsSpbVgAy0fAc4u|O48H33b£71M0 s1aXZ9)Joay|0Qh6ciLMX5ak");
}

TEST(SensitiveLines, FindsTheRestOfALongKeyAndAValueThatStandsBesideItsName)
{
    EXPECT_EQ(found({"aws_key is wJalrXUtnFE9I/K7MD4NG+bP", "xRf7CYq/8kLmZ2tV", "end"}),
              "wJalrXUtnFE9I/K7MD4NG+bP|xRf7CYq/8kLmZ2tV");
    QList<RecognizedLine> form = terminal({"Password:", "     hunter2 x", "Owner:"});
    form[1].box.moveTop(form[0].box.top());
    form[1].box.moveLeft(form[0].box.right() + 0.05);
    form[2].box.moveTop(form[0].box.top());
    form[2].box.moveLeft(form[1].box.right() + 0.01);
    EXPECT_EQ(foundIn(form), "hunter2 x") << "the nearest";
    form[0].text = "Passwords";
    EXPECT_EQ(foundIn(form), "");
}

TEST(SensitiveLines, TakesNoTwoLinesForOneKey)
{
    const QString run31 = "Um1ILLODe1KJnOMXYumGQNYzIE4anX7";
    for (const QStringList &lines : {
             QStringList{"the light was seen from the-harbour-light", "keepers-house-and-the-pier all night"},
             QStringList{"src/harbour/HarbourLightController", "src/harbour/HarbourLightView.cpp"},
             QStringList{"9f8a2c41d0b7e653", "7c21e0a94d5b8f36", "0d4e7b92a1c8f563"}, // a list of names
             QStringList{"Build " + run31, "Retries 3 times"},
             QStringList{run31, "", run31.first(20)}, // a blank line between
             QStringList{"to the run " + run31, "and."},
             QStringList{run31, "somewhat longer lines stand around the run", run31.first(20)},
             QStringList{run31, "          " + run31.first(20)}, // set in
             QStringList{"see the chapters 1.2 and 1.", "2.3 for more of that"},
         })
        EXPECT_EQ(found(lines), "") << lines.join(" / ").toStdString();
    EXPECT_EQ(found({"Secret key", "sk_live_Zqumpm08hsE8JNpjJOQGa2rb", "Shown once"}),
              "sk_live_Zqumpm08hsE8JNpjJOQGa2rb");
    EXPECT_EQ(found({"please write to anna@river.example or", "ola@hill.example"}),
              "anna@river.example|ola@hill.example");
}

TEST(SensitiveLines, EndsAKeyWhereAWordBegins)
{
    const QString key(QStringLiteral("eyJWRPRWBwwYB2ajT5eUkjYE.iGrDYbN3ONIicl3rv5DqSMkYQMEWB8QLn95O0"));
    EXPECT_EQ(found({key, "sk_north", "$ ls"}), key.toStdString());
}

TEST(SensitiveLines, TellsWordsAndRunsApartByTheirInk)
{
    // Letters of several widths; `gap` stands before one of them, and blanks take no room but that.
    const auto found = [](const QString &text, qsizetype before, double gap) {
        RecognizedLine line{text, {}, {}, 1};
        double x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            x += i == before ? gap : 0;
            const double width = QStringView(u"mwOVNC").contains(text[i]) ? 0.02 : 0.01;
            line.characters.append(text[i] == ' ' ? QRectF() : QRectF(x, 0.5, width, kLineHeight));
            x += text[i] == ' ' ? 0 : width + 0.002;
        }
        line.box = QRectF(0, 0.5, x, kLineHeight);
        return foundIn({line});
    };
    const QString run32(QStringLiteral("runyxkTfpcCVd5sFBtuOrNcodS5Tgqhw"));
    EXPECT_EQ(found(run32, 0, 0), run32.toStdString());
    EXPECT_EQ(found(run32, 3, 0.008), "") << "a blank behind a word";
    EXPECT_EQ(found(run32, 9, 0.008), run32.toStdString()) << "no word";
    EXPECT_EQ(found(run32, run32.indexOf('5', 20), -0.006), "") << "a 5 that is read as an S, too";
    EXPECT_EQ(found(run32, 5, -0.006), run32.toStdString()) << "letters unlike each other";
    const QString parted(QStringLiteral("38pUXz5GfQfU89Ue1 mXiQItKcPcZIMYUGURTPUW"));
    EXPECT_EQ(found(parted, 0, 0), parted.toStdString()) << "a blank without room";
    EXPECT_EQ(found(parted, 18, 0.012), "");
    EXPECT_EQ(found("the sk_granite coral-winter 14", 0, 0), "");
}

TEST(SensitiveLines, CountsTheColumnsOfARunThatLostASign)
{
    const QString run(QStringLiteral("f83fd989e60f21040b362d53c9efc6d"));
    EXPECT_EQ(found({"sum " + run}), "");
    auto lines = terminal({"sum " + run});
    for (qsizetype i = 20; i < lines[0].characters.size(); ++i) // one more column than signs
        lines[0].characters[i].translate(kCellWidth, 0);
    EXPECT_EQ(foundIn(lines), run.toStdString());
}
