#include "services/sensitive_text.h"

#include <gtest/gtest.h>

namespace {

QStringList found(const QString &line, QList<SensitiveText::Match> matches)
{
    QStringList texts;
    for (const auto &match : matches)
        texts.append(line.mid(match.start, match.length));
    return texts;
}
QStringList exact(const QString &line)
{
    return found(line, SensitiveText::matches(line));
}
QStringList tolerant(const QString &line)
{
    return found(line, SensitiveText::matchesInReadLine(line));
}

} // namespace

TEST(SensitiveText, FindsEachKindOfSecretAndNothingElseOfItsLine)
{
    EXPECT_EQ(exact("Write to Oona.Salo+x@River.example, please"), QStringList{"Oona.Salo+x@River.example"});
    EXPECT_EQ(exact("call +358 9 555 01 42 now"), QStringList{"+358 9 555 01 42"});
    EXPECT_EQ(exact("safe 8264."), QStringList{"8264"});
    EXPECT_EQ(exact("key sk_live_0123456789abcdef"), QStringList{"sk_live_0123456789abcdef"});
    EXPECT_EQ(exact("(ghp_abcdefghijklmnopqrst)"), QStringList{"ghp_abcdefghijklmnopqrst"});
    EXPECT_EQ(exact("id akia0123456789ABCDEF"), QStringList{"akia0123456789ABCDEF"});
    EXPECT_EQ(exact("xoxb-0a1b2c3d4e ok"), QStringList{"xoxb-0a1b2c3d4e"});
    EXPECT_EQ(exact("t=eyJabcdefghij.klmnopqrstu"), QStringList{"eyJabcdefghij.klmnopqrstu"});
}

TEST(SensitiveText, KnowsItsLimits)
{
    EXPECT_TRUE(exact("room 123, 16:20, 3 times").isEmpty());
    EXPECT_EQ(exact("in 2024"), QStringList{"2024"});
    EXPECT_TRUE(exact(QString(31, 'a')).isEmpty());
    EXPECT_EQ(exact(QString(32, 'a')).size(), 1);
    EXPECT_EQ(exact("HOST=10.44.7.210"), QStringList{"10.44.7.210"}) << "one match for the whole address";
    EXPECT_EQ(exact("at 9.9.9.9"), QStringList{"9.9.9.9"}) << "too short for a telephone number";
}

TEST(SensitiveText, SeesThroughTheSlipsOfReading)
{
    EXPECT_EQ(tolerant("anna. k@example.com here"), QStringList{"anna. k@example.com"});
    EXPECT_EQ(tolerant("lucia @ mailbox.example"), QStringList{"lucia @ mailbox.example"});
    EXPECT_EQ(tolerant("IL=quay.desk@lighthouse example"), QStringList{"quay.desk@lighthouse example"});
    EXPECT_EQ(tolerant("crew©lighthouse.example"), QStringList{"crew©lighthouse.example"});
    EXPECT_EQ(tolerant("number 2O4l7735"), QStringList{"2O4l7735"});
    EXPECT_EQ(tolerant("sk_Live_ZqumpmO8 hsE8JNpjJ0QGa2rb"),
              QStringList{"sk_Live_ZqumpmO8 hsE8JNpjJ0QGa2rb"});
    EXPECT_EQ(tolerant("8177f97513213526df2cf6184d8f f986c675afb514d4"),
              QStringList{"8177f97513213526df2cf6184d8f f986c675afb514d4"});
    EXPECT_EQ(tolerant("x0xb-99833976260-8cdFOcVw"), QStringList{"x0xb-99833976260-8cdFOcVw"});
}

TEST(SensitiveText, LeavesOrdinaryLinesAloneAlsoWhenTolerant)
{
    for (const char *line :
         {"The lamp needs 12 volts and turns once in 20 seconds.", "Sent: Tuesday, 4 June, 16:20",
          "/dev/vda1   252G   23G  229G  10% /", "load average: 0.05, 0.09, 0.12", "$ md5sum notes.txt",
          "Reached in 3 ms", "Ledgerline Overview Customers Invoices"})
        EXPECT_TRUE(tolerant(line).isEmpty()) << line << ": " << tolerant(line).join("|").toStdString();
}

TEST(SensitiveText, FindsNoLessWhenTolerantThanWhenExact)
{
    for (const char *line :
         {"a@b.co 2024 +1 (415) 555-0142", "eyJabcdefghij.klmnopqrstu 8264", "10.0.3.17:5432/orders"}) {
        const auto wide = SensitiveText::matchesInReadLine(line);
        for (const auto &match : SensitiveText::matches(line))
            EXPECT_TRUE(std::ranges::any_of(wide, [&](const auto &other) {
                return other.start <= match.start && other.end() >= match.end();
            })) << line;
    }
}
