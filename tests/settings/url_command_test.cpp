#include "settings/url_command.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace URLCommand;

struct Case {
    const char *link;
    std::optional<Command> command;
};

class Links : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(Links, AreUnderstoodOrRefused)
{
    const std::optional<Command> command = parse(QUrl(QString::fromUtf8(GetParam().link)));
    EXPECT_EQ(command, GetParam().command) << GetParam().link;
}

INSTANTIATE_TEST_SUITE_P(
    All, Links,
    testing::Values(
        Case{"lumenpost://capture", CapturePanelMode{}}, Case{"lumenpost://capture/", CapturePanelMode{}},
        Case{"lumenpost://capture/panel", CapturePanelMode{}},
        Case{"lumenpost://capture/region", Capture{CaptureMode::AllInOne}},
        Case{"lumenpost://capture/window", Capture{CaptureMode::AllInOne}},
        Case{"LumenPost://Capture/AllInOne", Capture{CaptureMode::AllInOne}},
        Case{"lumenpost://capture/fullscreen", Capture{CaptureMode::Screen}},
        Case{"lumenpost://capture/scroll", Capture{CaptureMode::Scrolling}},
        Case{"lumenpost://capture/record", Capture{CaptureMode::Video}},
        Case{"lumenpost://capture/text", Capture{CaptureMode::Text}},
        Case{"lumenpost://capture/guide/more", Capture{CaptureMode::Steps}},
        Case{"lumenpost://capture/delayed", Delayed{}}, Case{"lumenpost://capture/everything", std::nullopt},
        Case{"lumenpost://record", Record{}}, Case{"tidegrasp://library", Library{}},
        Case{"lumenpost://pin-last", PinLast{}}, Case{"lumenpost://PINLAST", PinLast{}},
        Case{"lumenpost://preset/", std::nullopt}, Case{"lumenpost://preset", std::nullopt},
        Case{"lumenpost://preset/My%20Set", Preset{QStringLiteral("My Set")}},
        Case{"lumenpost://preset/Web/Wide", Preset{QStringLiteral("Web/Wide")}},
        Case{"lumenpost://preset/Web%2FWide", Preset{QStringLiteral("Web/Wide")}},
        Case{"lumenpost://preset/100%25", Preset{QStringLiteral("100%")}},
        Case{"lumenpost://preset/Gr%C3%BC%C3%9Fe", Preset{QStringLiteral("Grüße")}},
        Case{"lumenpost://open", std::nullopt}, Case{"lumenpost://open?path=", std::nullopt},
        Case{"lumenpost://open?file=/a.png", std::nullopt},
        Case{"lumenpost://open?path=/a.png%00.txt", std::nullopt},
        Case{"lumenpost://open?path=/a%20b.png&path=/c.png",
             Open{QUrl::fromLocalFile(QStringLiteral("/a b.png"))}},
        Case{"lumenpost://open?path=~/Desktop/a.png",
             Open{QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/Desktop/a.png"))}},
        Case{"lumenpost://open?path=~ann/a.png", Open{QUrl::fromLocalFile(QStringLiteral("~ann/a.png"))}},
        Case{"lumenpost:capture", std::nullopt}, Case{"lumenpost:///capture", std::nullopt},
        Case{"https://capture/region", std::nullopt}, Case{"", std::nullopt}));

TEST(LinkInTheLog, TellsNoFileName)
{
    EXPECT_EQ(withoutQuery(QUrl(QStringLiteral("lumenpost://me:key@open/x?path=/home/ann/secret.png#mark"))),
              QStringLiteral("lumenpost://open/x"));
}
