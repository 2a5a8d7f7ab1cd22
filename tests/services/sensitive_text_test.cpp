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
    // The stretch between the bars is what must be found.
    for (const char *line : {"|anna. k@example.com| here",
                             "|lucia @ mailbox.example|",
                             "IL=|quay.desk@lighthouse example|",
                             "|crew©lighthouse.example|",
                             "|tomas13@amberexample|",
                             "by |aoife12@anchorde|;",
                             "by|AKIA2NFKQOLAIZPEK1BE| ok",
                             "Owner|gho_FFSER1Bc5ZJlpGwW1Yfz| is",
                             "to |{041} 139-0484| when",
                             "by |xoxb 40858101793 E}PHA6IBO| given",
                             "is |AKIJA2FIGE0SDK6KUT1UQ| the",
                             "see |eyJUfYJ0RUom1GxD5qs}.oMUqpzxddKvmEkyYorQH| by",
                             "given|eylpBeqYEaPnVICIVg7G.CvTHerns2kHGLx49q8kb|",
                             "see |ey/7G79vQ2qt4lEyhEE0.Lmiw6wdOJxfo7J4| by",
                             "to |willow _6@amber-quay.example|",
                             "number |2O4l7735|",
                             "|sk_Live_ZqumpmO8 hsE8JNpjJ0QGa2rb|",
                             "|8177f97513213526df2cf6184d8f f986c675afb514d4|",
                             "|79d7241a156a9f8894 1 2df020183992de40575d6|",
                             "|x0xb-99833976260-8cdFOcVw|",
                             "it is |rk_live_ZBU5vpYt]V7qRrMfV3es| now",
                             "|pk_test_DLhécgOStNwaqgAAydFéMI31|",
                             "|pk live_Fuan5cLz8w6QuwZsgqoW1|",
                             "|skx3I4uu4P46Jdk7j4dNWyPZFd|",
                             "|AKTAQ2AF2NL3ZZM4607)|",
                             "A=|ey)jS1 biadftrL541.dEF-FxrMIEHRjh6Hs|",
                             "|eyJ7MGCLAeLIOQ90HdD . d1vNa6pPhf rdk55dsk|",
                             "|xoxb-0637088801 8-geOxxcmmHgvxs7ix|",
                             "|ghr_ruGf£Wo8 6uVY3WNhYuD2wBiyU|",
                             "|XOXS -27745392845 - 6NP jRwkzx8gmBg|",
                             "|ey J5DmMOK7QJBQVNXxxVGdD . MiyrGAhw2T5j rVR6| is",
                             "of |AAIAKYUIGO4ORDB4HF2D| and",
                             "To: |okafor*hugo@violet.example|",
                             "from |194,233.168.57| ok",
                             "from |229,230,129,145| ok",
                             "KEY=|186.160,80,251|",
                             "|xoxr 42803092807-E7eAiMXhT1|",
                             "|eyJbq8kSOWRS2LDs4B.25e6xPcBGdgf]vV|",
                             "user |oona,okafor@mail.river,example| ok",
                             "CARD=|705?-9829-9196-7028|",
                             "|f83fd989e60f2104?0b362d53c9efc6d| notes.txt",
                             "SUM=|?fac19e6315bd6fcbced31932f90b002|",
                             "|#6710150-e0d2-025f-63c5-76e8afb84723| orchard.tar",
                             "|eyJCSEeUDJ0uvJ1DhaGOm.duhxoNY@2WkHZYM|",
                             "|Kzrm3#2A7X4ii5BV4P2FdUN4FhxEVvtuL1q|",
                             "|528239749f9bc77361d9263fdd737d129063e6e| a.tar",
                             "|E3MIXHkATSq/RY0MBmkc1wbJoXrNvDNAt1| of",
                             "|eyJrBrCa82arvi8CgMTy6It8BeL].mfLTLCRYu7CQh5q2p|",
                             "|xoxd-23827231061-Hywlp1mGe6o|",
                             "|AKASG8RZSFW5LWFCGFB|",
                             "|3ghr_0kd4GkK7jcI8D7145e6d|",
                             "|pk_ live_ Fuan5cLz8w6QuwZsgqoW1|"}) {
        const QStringList parts = QString::fromUtf8(line).split('|');
        EXPECT_EQ(tolerant(parts.join("")), QStringList{parts[1]}) << line;
    }
}

TEST(SensitiveText, LeavesOrdinaryLinesAloneAlsoWhenTolerant)
{
    for (const char *line : {"The lamp needs 12 volts and turns once in 20 seconds.",
                             "Sent: Tuesday, 4 June, 16:20",
                             "/dev/vda1   252G   23G  229G  10% /",
                             "load average: 0.05, 0.09, 0.12",
                             "$ md5sum notes.txt",
                             "Reached in 3 ms",
                             "Ledgerline Overview Customers Invoices",
                             "version 1.2.3, due 24/11, at 12.50",
                             "run Um1ILLODe1KJnOMXYumGQNYzIE4anX7 of",
                             "builder@lantern:~/copper$ ls",
                             "j.doe@studio:~$ cat",
                             "HighResolutionTimestampCounter(skipLeadingWhitespace)",
                             "img_201a img_202b img_203c img_204d",
                             "update_v2_header(fixture_3_payload_x)",
                             "skateboarding and skills_of_the_pool",
                             "@heron wrote 40 min ago",
                             "EUR 1,234,567.89",
                             "sky - and sk- or rk - alone",
                             "10,20,30,40 or 1,234,567",
                             "rgba(255,128,64,120)",
                             "1,234,138.45",
                             "/page?token=a1b2c3d4&next=9",
                             "desk_test_of_the_lamp",
                             "objects/3f2a/9c41d0b7",
                             "what is ?123 and 24?"})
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
