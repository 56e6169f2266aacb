/*
 * Checks how many players a match gets and which colours they wear. The count tests write a number
 * to the fake settings store, load a scene holding the manager, and read back what it made of the
 * number; the store has to be filled first because it is read during the load. The colour tests
 * turn the shipped player colours into Lab values as seen with normal or simulated colour-blind
 * vision, then demand a minimum difference for each pair and a minimum contrast with the arena.
 */
#include "core/color_manager.h"
#include "core/player_count_manager.h"
#include "match_fixture.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

using coretest::MatchFixture;
using game::ColorManager;
using game::PlayerCountManager;
using Count = PlayerCountManager::PlayerCountEnum;

class PlayerCountTest : public MatchFixture {
protected:
    // The text in fields is pasted right after the type entry, so it must be empty or start with a
    // comma. Use the returned reference only until the next call, which replaces the host.
    PlayerCountManager& LoadManager(std::optional<int> stored, const std::string& fields = "") {
        if (stored) {
            fakes.settings.SetInt("PlayerCount", *stored);
        }
        // Within one host the first manager survives later scene loads, so reusing the host would
        // hand a second case the manager of the first.
        host = std::make_unique<engine::HeadlessHost>(registry);
        EXPECT_TRUE(host->LoadSceneJson(R"({"objects": [{"name": "Managers", "components": [
            {"type": "PlayerCountManager")" +
                                        fields + "}]}]}"))
            << log.Errors();
        return *PlayerCountManager::Instance;
    }
};

TEST_F(PlayerCountTest, LoadingTakesOnlyStoredCountsFromOneToSix) {
    struct Case {
        std::optional<int> stored;
        std::string fields;
        Count expected;
    };
    // Stored counts outside 1 to 6 leave the scene's own value, so 0 and 7 both give threePlayer.
    // With nothing stored the result is two players, but with loading switched off it is one, even
    // though 5 is stored.
    const Case cases[] = {
        {std::nullopt, "", Count::twoPlayer},
        {4, "", Count::fourPlayer},
        {6, "", Count::sixPlayer},
        {0, R"(, "playerCount": "threePlayer")", Count::threePlayer},
        {7, R"(, "playerCount": "threePlayer")", Count::threePlayer},
        {5, R"(, "loadFromSavedSettings": false)", Count::onePlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        // LoadManager writes nothing for an empty optional, so a count left by an earlier case
        // would otherwise be loaded.
        fakes.settings.DeleteAll();
        EXPECT_EQ(LoadManager(c.stored, c.fields).playerCount, c.expected);
    }
}

TEST_F(PlayerCountTest, SettersRangeCheckAndOnlySaveWritesTheStore) {
    PlayerCountManager& manager = LoadManager(std::nullopt);
    // 7 and 0 are dropped, not clamped: clamping would give 6 or 1, while the count stays at the
    // loaded 2.
    manager.SetPlayerCount(7);
    manager.SetPlayerCount(0);
    EXPECT_EQ(manager.playerCount, Count::twoPlayer);
    manager.SetPlayerCount(6);
    EXPECT_EQ(manager.playerCount, Count::sixPlayer);
    EXPECT_FALSE(fakes.settings.HasKey("PlayerCount"));
    manager.SavePlayerCountToPrefs();
    EXPECT_EQ(fakes.settings.GetInt("PlayerCount"), 6);

    // The cast hands the setter a number beyond six players. Afterwards the manager reads as one
    // player, index 0 and number 1, and saving replaces the stored 6 with 1.
    manager.SetPlayerCountEnum(static_cast<Count>(9));
    EXPECT_EQ(manager.GetPlayerCount0To5(), 0);
    EXPECT_EQ(manager.GetNumberOfPlayers(), 1);
    manager.SavePlayerCountToPrefs();
    EXPECT_EQ(fakes.settings.GetInt("PlayerCount"), 1);
}

TEST_F(PlayerCountTest, AppManagersKeepTheFirstInstanceAcrossSceneLoads) {
    fakes.settings.SetInt("PlayerCount", 3);
    host = std::make_unique<engine::HeadlessHost>(registry);
    const std::string managers = R"({"objects": [{"name": "Managers", "components": [{"type": "PlayerCountManager"},
        {"type": "ColorManager", "playerColors": ["#112233"]}]}]})";
    ASSERT_TRUE(host->LoadSceneJson(managers, "First"));
    PlayerCountManager* first = PlayerCountManager::Instance.Get();
    ColorManager* colors = ColorManager::Instance.Get();
    // Differs from the stored 3, so the later check can tell a surviving 5 from a count read again
    // from the store.
    first->playerCount = Count::fivePlayer;
    ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [{"name": "Managers", "components": [{"type": "PlayerCountManager"},
        {"type": "ColorManager", "playerColors": ["#445566"]}]}]})",
                                    "Second"));
    host->Step(1);
    EXPECT_EQ(PlayerCountManager::Instance.Get(), first);
    EXPECT_EQ(ColorManager::Instance.Get(), colors);
    EXPECT_EQ(first->playerCount, Count::fivePlayer) << "the copy must not reload the store into the survivor";
    EXPECT_EQ(host->GetWorld().FindAll<PlayerCountManager>().size(), 1u);
    EXPECT_EQ(colors->GetPlayerColor(0).ToHexRGB(), "112233");
}

TEST_F(MatchFixture, PlayerColorIsWhiteOutsideTheTableAndEmptyPoolsAreAnError) {
    Load(MatchScene(""));
    const ColorManager& colors = *ColorManager::Instance;
    EXPECT_EQ(colors.GetPlayerColor(0).ToHexRGB(), "FF0000");
    EXPECT_EQ(colors.GetPlayerColor(-1), engine::Color::White());
    EXPECT_EQ(colors.GetPlayerColor(6), engine::Color::White());
    EXPECT_THROW((void)colors.GetRandomBirdSprite(), std::out_of_range);
}

// Colour-vision simulation in linear RGB (Machado, Oliveira and Fernandes 2009, full severity).
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row makes one output channel from linear red, green and blue. The rows of all these
// matrices sum to about 1, so white and greys pass through unchanged.
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// Undoes the sRGB curve for a channel from 0 to 1, because the matrices and luminance weights
// apply to linear light: 0.5 becomes about 0.214.
double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> LabSeenWith(const engine::Color& color, const Matrix& m) {
    const std::array<double, 3> in{ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
    std::array<double, 3> rgb{};
    for (size_t row = 0; row < 3; ++row) {
        // The matrices can leave the displayable range: pure green under protanopia gives 1.053,
        // 0.786 and -0.048, which is clamped to 1, 0.786 and 0.
        rgb[row] = std::clamp(m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2], 0.0, 1.0);
    }
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    // The straight line replaces the cube root near black, where the root is too steep. Both give
    // about 0.2069 at the switch, so there is no jump, and black yields a lightness of 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 colour difference: unlike the plain distance in Lab it does not overrate differences in chroma between
// saturated colours, so an orange and a salmon that read as one colour in a thin line also score as close.
double DeltaE2000(const std::array<double, 3>& lab1, const std::array<double, 3>& lab2) {
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [](double radians) { return radians * 180.0 / kPi; };
    auto rad = [](double degrees) { return degrees * kPi / 180.0; };
    auto pow7 = [](double v) { return std::pow(v, 7.0); };
    const double meanChroma = (std::hypot(lab1[1], lab1[2]) + std::hypot(lab2[1], lab2[2])) / 2;
    // Close to 0.5 for near-greys and close to 0 for strong colours, so the a axis is stretched by
    // up to half only where chroma is low.
    const double g = 0.5 * (1 - std::sqrt(pow7(meanChroma) / (pow7(meanChroma) + pow7(25.0))));
    const double a1 = (1 + g) * lab1[1];
    const double a2 = (1 + g) * lab2[1];
    const double c1 = std::hypot(a1, lab1[2]);
    const double c2 = std::hypot(a2, lab2[2]);
    auto hueOf = [&](double b, double a) {
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hueOf(lab1[2], a1);
    const double h2 = hueOf(lab2[2], a2);
    // A colour without chroma has no hue, so the hue difference is 0 and the mean hue stays the
    // plain sum, in which the grey one counts as 0.
    const bool grey = c1 * c2 == 0;
    double dh = grey ? 0 : h2 - h1;
    // Takes the short way round the circle: from 350 to 10 degrees the raw -340 becomes 20.
    dh += dh > 180 ? -360 : (dh < -180 ? 360 : 0);
    const double dL = lab2[0] - lab1[0];
    const double dC = c2 - c1;
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double meanL = (lab1[0] + lab2[0]) / 2;
    const double meanC = (c1 + c2) / 2;
    double meanH = h1 + h2;
    if (!grey) {
        // Hues more than 180 degrees apart are averaged across the 0 mark: 350 and 10 give 0
        // instead of 180, and 10 and 300 give 335.
        meanH = std::abs(h1 - h2) <= 180 ? meanH / 2 : (meanH < 360 ? (meanH + 360) / 2 : (meanH - 360) / 2);
    }
    const double t = 1 - 0.17 * std::cos(rad(meanH - 30)) + 0.24 * std::cos(rad(2 * meanH)) +
                     0.32 * std::cos(rad(3 * meanH + 6)) - 0.20 * std::cos(rad(4 * meanH - 63));
    // Peaks at 30 degrees for a mean hue of 275, in the blues, and fades quickly on both sides, so
    // the mixed chroma and hue term below matters mainly there.
    const double rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double rc = 2 * std::sqrt(pow7(meanC) / (pow7(meanC) + pow7(25.0)));
    const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sc = 1 + 0.045 * meanC;
    const double sh = 1 + 0.015 * meanC * t;
    const double rt = -std::sin(rad(2 * rotation)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

double Luminance(const engine::Color& c) {
    return 0.2126 * ToLinear(c.r) + 0.7152 * ToLinear(c.g) + 0.0722 * ToLinear(c.b);
}

TEST_F(MatchFixture, ShippedPlayerColorsStayApartUnderColourBlindnessAndStandOutOnTheArena) {
    host = std::make_unique<engine::HeadlessHost>(registry);
    ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [{"prefab": "prefabs/core/app_managers.json"}]})")) << log.Errors();
    // Two pairs of Sharma, Wu and Dalal's published test data for the difference formula.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
    ASSERT_EQ(ColorManager::Instance->playerColors.size(), 6u);
    // White is the colour of no player (a neutral building), so the players' colours must stay apart from it too.
    std::vector<engine::Color> colors = ColorManager::Instance->playerColors;
    colors.push_back(engine::Color::White());
    const engine::Color arena = engine::Color::FromBytes(0x20, 0x24, 0x31);
    struct Vision {
        const char* name;
        Matrix matrix;
        double minimumDifference;
    };
    // With full colour vision pairs differ at a glance; simulated colour blindness keeps them clearly apart.
    const Vision visions[] = {{"normal", kNormal, 25.0},
                              {"protanopia", kProtanopia, 15.0},
                              {"deuteranopia", kDeuteranopia, 15.0},
                              {"tritanopia", kTritanopia, 15.0}};
    for (const Vision& vision : visions) {
        // Six player colours and white make 21 pairs, each compared once for each kind of vision.
        for (size_t a = 0; a < colors.size(); ++a) {
            const auto labA = LabSeenWith(colors[a], vision.matrix);
            for (size_t b = a + 1; b < colors.size(); ++b) {
                EXPECT_GE(DeltaE2000(labA, LabSeenWith(colors[b], vision.matrix)), vision.minimumDifference)
                    << vision.name << ": colours " << a + 1 << " and " << b + 1 << " (7 is no player's white)";
            }
        }
    }
    for (size_t i = 0; i + 1 < colors.size(); ++i) {
        // Player colours must be the lighter side, as a darker one scores below 1. The arena's
        // luminance is about 0.018, so a ratio of 4.5 needs a player colour of at least about
        // 0.256.
        const double contrast = (Luminance(colors[i]) + 0.05) / (Luminance(arena) + 0.05);
        EXPECT_GE(contrast, 4.5) << "player " << i + 1 << " on the arena background";
    }
}

} // namespace
