#include "services/further_kinds.h"
#include "services/sensitive_text.h"

#include <QFile>
#include <QRegularExpression>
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

TEST(SensitiveText, SeesThroughTheSlipsOfReadingAndLeavesOrdinaryLinesAlone)
{
    QFile file(LUMENPOST_TEST_DATA "/private_cases.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int cases = 0;
    for (const QString &row : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (row.startsWith('#'))
            continue;
        const QStringList columns = row.split('\t');
        ASSERT_EQ(columns.size(), 3) << row.toStdString();
        static const QRegularExpression secret("«(.*)»");
        QStringList expected;
        if (const auto match = secret.match(columns[2]); match.hasMatch())
            expected.append(match.captured(1));
        EXPECT_EQ(tolerant(QString(columns[2]).remove(QRegularExpression("[«»]"))), expected)
            << row.toStdString();
        ++cases;
    }
    EXPECT_GT(cases, 100);
}

TEST(SensitiveText, LooksForFurtherKindsOnlyWhileTheyAreOn)
{
    using namespace SensitiveText;
    const QString line = "at fe80::1c2b:77ff pw: Tide9";
    EXPECT_EQ(found(line, matchesInReadLine(line)), (QStringList{"fe80::1c2b:77ff", "Tide9"}));
    EXPECT_EQ(found(line, matchesInReadLine(line, furtherKindsBut({"password", "mac"}))),
              QStringList{"fe80::1c2b:77ff"});
    QStringList names;
    for (const FurtherKind kind : allFurtherKinds())
        names.append(nameOf(kind));
    EXPECT_TRUE(matchesInReadLine(line, furtherKindsBut(names)).isEmpty()) << names.join(' ').toStdString();
    EXPECT_TRUE(exact(line).isEmpty()) << "none of the ten";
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
