// Choosing, loading and switching the language on the real game, and fitting texts to their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/text/LanguageTable.h"
#include "hosts/headless/ElementView.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

// A game started with a saved choice (or none) on a device speaking `system`, run to the welcome screen.
struct StartedGame {
    // The device language and the saved choice are set before Start, so the game finds them when
    // it settles its language. A constructor cannot use the ASSERT macros, because they return a
    // value-less result, so a failed start is recorded in `started` and the run to the welcome
    // screen is skipped.
    explicit StartedGame(PlatformLanguage system, std::optional<int> saved = std::nullopt, HeadlessOptions options = {})
        : host(std::move(options)) {
        host.world().textResources.SetSystemLanguage(system);
        // With no saved choice the key is left unset instead of being given a default, which is
        // what lets the device language decide.
        if (saved) host.world().preferences.SetInt("Language", *saved);
        std::string error;
        started = host.Start(&error);
        EXPECT_TRUE(started) << error;
        if (started) {
            EXPECT_TRUE(host.RunUntil([&] { return host.game().m_gameState == GameState::Welcome; }, 600));
        }
    }
    Game& game() { return host.game(); }
    // By the game's names ("stageSelectTitleText" is the text of "stageSelectTitle").
    const TextPart& Part(std::string_view name) {
        const Element* e = FindElementView(host.scene(), name).element;
        EXPECT_TRUE(e != nullptr && e->text) << name;
        // A missing element fails the expectation above, then yields this empty part, so the
        // caller's comparisons fail in their turn instead of following a null pointer. It is
        // static because the function returns a reference.
        static const TextPart none;
        return e != nullptr && e->text ? *e->text : none;
    }
    // The view points into the element's own text, so use it before the game next changes that
    // text.
    std::string_view Text(std::string_view name) { return Part(name).text; }
    std::string_view Font(std::string_view name) { return Part(name).font; }
    // The default of -1 tells a choice that was never saved from any language number these tests
    // expect.
    int SavedLanguage() { return host.world().preferences.GetInt("Language", -1); }
    // Must start from the welcome screen, since it opens the language screen from there. It leaves
    // the game on the splash screen for a new language, or back on the welcome screen for the one
    // in force. A failed ASSERT here ends only this helper, not the test that called it.
    void Choose(std::string_view handler) {
        ASSERT_TRUE(host.Press("OnWelcomeLocalePressed"));
        ASSERT_EQ(game().m_gameState, GameState::Language);
        ASSERT_TRUE(host.Press(handler));
    }
    // After a new language is chosen the game passes through the splash screen again. Call this
    // before reading the new texts or calling Choose once more.
    void ReachWelcome() {
        ASSERT_TRUE(host.RunUntil([&] { return game().m_gameState == GameState::Welcome; }, 600));
    }

    HeadlessHost host;
    bool started = false;
};

// The asset folder with the scene changed by `edit` and only the language files that `keep` allows.
std::string AssetCopy(std::string_view name, const std::function<void(std::string&)>& edit,
                      const std::function<bool(const std::string&)>& keep) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zorblent-assets-" + std::string(name));
    // What an earlier run left is cleared first: copy_file throws when its target exists, and an
    // old language file would defeat `keep`. Callers need distinct names, or one would erase the
    // other's folder.
    fs::remove_all(dir);
    fs::create_directories(dir / "Languages");
    std::ifstream in(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/scene.json", std::ios::binary);
    std::ostringstream scene;
    scene << in.rdbuf();
    std::string text = scene.str();
    edit(text);
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before any game opens it.
    std::ofstream(dir / "scene.json", std::ios::binary) << text;
    // Only plain files at the top level are taken. The scene is left out because its edited form
    // is already in place, and copying over it would throw.
    for (const auto& f : fs::directory_iterator(ZORBLENT_SOURCE_ASSET_DIR))
        if (f.is_regular_file() && f.path().filename() != "scene.json")
            fs::copy_file(f.path(), dir / f.path().filename());
    // `keep` gets the bare file name, such as "ja.po", not the path.
    for (const auto& f : fs::directory_iterator(fs::path(ZORBLENT_SOURCE_ASSET_DIR) / "Languages"))
        if (keep(f.path().filename().string())) fs::copy_file(f.path(), dir / "Languages" / f.path().filename());
    return dir.string();
}

TEST(LanguageStartTest, ADeviceLanguageOutsideTheTableGivesEnglishAndSavesIt) {
    StartedGame g(static_cast<PlatformLanguage>(19));  // a number no language of the table has (Dutch)
    EXPECT_EQ(g.game().m_language, PlatformLanguage::English);
    // 10 is English's number in the preferences; the tests below use 14 for French, 22 for
    // Japanese and 30 for Russian in the same way.
    EXPECT_EQ(g.SavedLanguage(), 10);
    EXPECT_FALSE(g.game().m_textManager.HasTable());
    EXPECT_FALSE(g.host.Shown("welcomeTitleTextTranslated"));
}

TEST(LanguageStartTest, TheSavedChoiceWinsOverTheDevice) {
    StartedGame g(PlatformLanguage::German, 30);
    EXPECT_EQ(g.game().m_language, PlatformLanguage::Russian);
    EXPECT_TRUE(g.game().m_textManager.HasTable());
    // The equality alone would also hold if GetText handed back the English source, so the next
    // check makes sure that a translation really was found.
    EXPECT_EQ(g.Text("tutorialText"),
              g.game().GetText("TOUCH THE LEFT AND RIGHT SIDES\nOF THE SCREEN TO CHANGE SHAPE"));
    EXPECT_NE(g.Text("tutorialText"), "TOUCH THE LEFT AND RIGHT SIDES\nOF THE SCREEN TO CHANGE SHAPE");
}

// The scene's setting outranks the saved choice and also replaces it: 22 goes in and 10 is found
// afterwards.
TEST(LanguageStartTest, WithLocalisationOffASavedJapaneseGivesEnglish) {
    HeadlessOptions options;
    options.assetDir = AssetCopy(
        "no-localisation",
        [](std::string& scene) {
            const std::string_view on = "\"localizationEnabled\": true";
            const std::size_t at = scene.find(on);
            // The search is for the exact spelling, spaces included. Without this check a scene
            // file laid out differently would leave the setting on, and the failures further down
            // would point at the wrong cause.
            ASSERT_NE(at, std::string::npos);
            scene.replace(at, on.size(), "\"localizationEnabled\": false");
        },
        [](const std::string&) { return true; });
    StartedGame g(PlatformLanguage::Japanese, 22, options);
    EXPECT_EQ(g.game().m_language, PlatformLanguage::English);
    EXPECT_EQ(g.SavedLanguage(), 10);
    EXPECT_FALSE(g.host.Shown("welcomeLocale"));
    EXPECT_EQ(g.Text("tutorialText"), "TOUCH THE LEFT AND RIGHT SIDES\nOF THE SCREEN TO CHANGE SHAPE");
}

TEST(LanguageStartTest, AMissingFileShowsEnglishInEnglishFontsAndKeepsTheChoice) {
    HeadlessOptions options;
    options.assetDir = AssetCopy(
        "no-japanese", [](std::string&) {}, [](const std::string& file) { return file != "ja.po"; });
    // French first, so that a kept French table would show.
    StartedGame g(PlatformLanguage::English, 14, options);
    ASSERT_TRUE(g.game().m_textManager.HasTable());
    g.Choose("OnLanguageJapanesePressed");
    g.ReachWelcome();
    EXPECT_EQ(g.game().m_language, PlatformLanguage::Japanese);
    // The choice is saved even though its file could not be loaded, so the language in force and
    // the texts on screen differ here.
    EXPECT_EQ(g.SavedLanguage(), 22);
    EXPECT_FALSE(g.game().m_textManager.HasTable());
    EXPECT_FALSE(g.host.Shown("welcomeTitleTextTranslated"));
    EXPECT_EQ(g.Font("tutorialText"), "body");
    EXPECT_EQ(g.Font("stageSelectTitleText"), "heading");
    EXPECT_EQ(g.Text("stageSelectTitleText"), "STAGE SELECT");
    const auto& log = g.host.world().app.logLines;
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.find("Languages/ja.po file not found") != l.npos; }),
              log.end());
}

TEST(LanguageChangeTest, ChoosingTheLanguageInForceGoesStraightToTheWelcomeScreen) {
    StartedGame g(PlatformLanguage::French);
    // Counted before the press, because picking the language in force must send no event at all.
    const std::size_t events = g.host.world().analytics.events.size();
    g.Choose("OnLanguageFrenchPressed");
    EXPECT_EQ(g.game().m_gameState, GameState::Welcome);
    EXPECT_EQ(g.host.world().analytics.events.size(), events);
}

TEST(LanguageChangeTest, EachButtonLoadsItsLanguageAndTheEventNamesTheOneLeft) {
    struct Case {
        std::string_view handler;
        PlatformLanguage chosen;
    };
    constexpr std::array kButtons = {
        Case{"OnLanguageEnglishPressed", PlatformLanguage::English},
        Case{"OnLanguageFrenchPressed", PlatformLanguage::French},
        Case{"OnLanguageGermanPressed", PlatformLanguage::German},
        Case{"OnLanguageIndonesianPressed", PlatformLanguage::Indonesian},
        Case{"OnLanguageItalianPressed", PlatformLanguage::Italian},
        Case{"OnLanguageJapanesePressed", PlatformLanguage::Japanese},
        Case{"OnLanguageKoreanPressed", PlatformLanguage::Korean},
        Case{"OnLanguagePortuguesePressed", PlatformLanguage::Portuguese},
        Case{"OnLanguageRussianPressed", PlatformLanguage::Russian},
        Case{"OnLanguageSpanishPressed", PlatformLanguage::Spanish},
        Case{"OnLanguageSimplifiedChinesePressed", PlatformLanguage::ChineseSimplified},
        Case{"OnLanguageTraditionalChinesePressed", PlatformLanguage::ChineseTraditional},
    };
    StartedGame g(PlatformLanguage::English);
    PlatformLanguage before = PlatformLanguage::English;
    // Each button in turn, from the language the one before it chose (English to French first).
    for (std::size_t i = 1; i <= kButtons.size(); ++i) {
        // The index wraps: i runs from 1 to 12, and 12 % 12 is 0, so English comes last. Starting
        // at 0 would press English while English is in force, which goes straight to the welcome
        // screen and sends no event.
        const Case& c = kButtons[i % kButtons.size()];
        SCOPED_TRACE(std::string(c.handler));
        g.Choose(c.handler);
        // The state and the event are checked before ReachWelcome runs further frames, while the
        // splash screen is still up and the change is still the latest event.
        EXPECT_EQ(g.game().m_gameState, GameState::SplashScreen);
        const auto& events = g.host.world().analytics.events;
        ASSERT_FALSE(events.empty());
        // On the first pass, English to French, the event carries English's name.
        EXPECT_EQ(events.back().name, "changedLanguage" + std::string(PlatformLanguageName(before)));
        EXPECT_TRUE(events.back().params.empty());
        g.ReachWelcome();
        EXPECT_EQ(g.game().m_language, c.chosen);
        EXPECT_EQ(g.SavedLanguage(), static_cast<int>(c.chosen));
        const LanguageEntry* entry = FindLanguageEntry(c.chosen);
        ASSERT_NE(entry, nullptr);
        // A language with an Asian font uses that single face for both roles; the others keep the
        // separate body and heading faces.
        const std::string_view body = entry->asianFont.empty() ? "body" : entry->asianFont;
        const std::string_view heading = entry->asianFont.empty() ? "heading" : entry->asianFont;
        EXPECT_EQ(g.Font("tutorialText"), body);
        EXPECT_EQ(g.Font("gameOverText"), body);
        EXPECT_EQ(g.Font("stageSelectTitleText"), heading);
        EXPECT_EQ(g.Font("congratulationsTitleText"), heading);
        EXPECT_EQ(g.Font("creditsMusic"), body);
        EXPECT_EQ(g.Font("resetPromptText"), heading);
        EXPECT_EQ(g.Font("watchingTitleText"), heading);
        // What the hosts' own game-services screens draw with.
        EXPECT_EQ(g.game().FontFor("body"), body);
        EXPECT_EQ(g.game().FontFor("heading"), heading);
        // English is the source text and needs no table, so the last pass, from Traditional
        // Chinese to English, also shows that the old table is dropped.
        EXPECT_EQ(g.game().m_textManager.HasTable(), c.chosen != PlatformLanguage::English);
        before = c.chosen;
    }
}

TEST(LanguageChangeTest, TheTextsSetAtLoadAndTheTitleFollowTheLanguage) {
    StartedGame g(PlatformLanguage::English);
    EXPECT_EQ(g.Text("playingHoldTipText"), "HOLD!");
    EXPECT_EQ(g.Text("colorsShopTitleText"), "COLOR SCHEMES");
    EXPECT_FALSE(g.host.Shown("welcomeTitleTextTranslated"));

    g.Choose("OnLanguageFrenchPressed");
    g.ReachWelcome();
    EXPECT_NE(g.Text("playingHoldTipText"), "HOLD!");
    EXPECT_NE(g.Text("colorsShopTitleText"), "COLOR SCHEMES");
    EXPECT_EQ(g.Text("colorsShopTitleText"), g.game().GetText("COLOR SCHEMES"));
    EXPECT_EQ(g.Text("creditsMusic"), g.game().GetText("SYNTHESISED IN CODE"));
    EXPECT_NE(g.Text("creditsMusic"), "SYNTHESISED IN CODE");
    EXPECT_NE(g.Text("resetPromptDetail"), "COINS, COLORS, BEST TIMES AND\nUNLOCKED STAGES WILL BE ERASED.");
    // The French file writes the title as English does, so no translated title is shown.
    EXPECT_FALSE(g.host.Shown("welcomeTitleTextTranslated"));

    g.Choose("OnLanguageJapanesePressed");
    g.ReachWelcome();
    EXPECT_TRUE(g.host.Shown("welcomeTitleTextTranslated"));
    EXPECT_EQ(g.Text("welcomeTitleTextTranslatedText"), g.game().GetText("ZORBLENT"));
    EXPECT_NE(g.Text("welcomeTitleTextTranslatedText"), "ZORBLENT");

    // Going back to English must bring back the source strings, which would fail if a switch
    // translated what was on screen instead of starting from the English text.
    g.Choose("OnLanguageEnglishPressed");
    g.ReachWelcome();
    EXPECT_EQ(g.Text("playingHoldTipText"), "HOLD!");
    EXPECT_EQ(g.Text("creditsMusic"), "SYNTHESISED IN CODE");
    EXPECT_EQ(g.Font("tutorialText"), "body");
    EXPECT_FALSE(g.host.Shown("welcomeTitleTextTranslated"));
}

// Fits texts on the started game through one extra element, with no frames run in between. The
// tests work out the expected sizes from the font's own advances and line height, so they hold for
// whatever metrics the body font has.
class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host.Start(&error)) << error;
        font = host.world().fonts.Find("body");
        ASSERT_NE(font, nullptr);
        probe = &host.scene().Add("fitProbe", nullptr);
        probe->text.emplace();
        probe->text->font = "body";
    }
    // Sums the advances at the design size; at another size the width scales by size /
    // DesignSize(). Each char is taken as one character, so this is right only for ASCII on a
    // single line.
    float Width(std::string_view ascii) const {
        float w = 0.0f;
        for (char c : ascii) w += font->Advance(static_cast<char32_t>(c));
        return w;
    }
    // Only the text and the box are set anew. Rich text, minimum size, font size and overflow
    // carry over from the call before, which the tests below rely on.
    int Fit(std::string_view text, float boxWidth, float boxHeight) {
        probe->text->text = std::string(text);
        probe->rect.sizeDelta = {boxWidth, boxHeight};
        host.game().ApplyTextBestFit(probe);
        return probe->text->fontSize;
    }

    HeadlessHost host;
    const Font* font = nullptr;
    Element* probe = nullptr;
};

TEST_F(TextFitTest, FillsTheTighterOfWidthAndHeight) {
    const int design = font->DesignSize();
    const float hold = Width("HOLD!");
    // Twice as wide as the text and tall enough: twice the design size (a short text grows).
    EXPECT_EQ(Fit("HOLD!", 2.0f * hold + 0.01f, 10.0f * font->LineHeight()), 2 * design);
    // The height is the tighter bound: one and a half lines.
    EXPECT_EQ(Fit("HOLD!", 4.0f * hold, 1.5f * font->LineHeight() + 0.01f), design * 3 / 2);
    // Two lines need two lines' height.
    EXPECT_EQ(Fit("HOLD!\nHOLD!", 4.0f * hold, 2.0f * font->LineHeight() + 0.01f), design);
    EXPECT_EQ(probe->text->horizontalOverflow, HorizontalOverflow::Overflow);
    EXPECT_EQ(probe->text->verticalOverflow, VerticalOverflow::Overflow);
    // The game keeps one record for the element, and it holds the latest fit, here the two-line
    // one.
    const TextFit* fit = host.game().m_textFits.Find(probe);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->size, design);
    EXPECT_TRUE(fit->fits);
}

TEST_F(TextFitTest, TagsAreNotMeasuredAndAnEmptyTextOnlyStopsWrapping) {
    const float paren = Width("(");
    // The box is as wide as the bracket alone, so the design size fits only if the tag is left out
    // of the measuring.
    EXPECT_EQ(Fit("<color=\"#ff0000\">(", paren + 0.01f, 10.0f * font->LineHeight()), font->DesignSize());
    probe->text->richText = false;
    // With rich text off the tag is ordinary text: 18 characters now share the width of one, so
    // the size falls far below a quarter.
    EXPECT_LT(Fit("<color=\"#ff0000\">(", paren + 0.01f, 10.0f * font->LineHeight()), font->DesignSize() / 4);

    // Values the fit would not leave by itself: the size must come back as 37, while both overflow
    // modes must change.
    probe->text->fontSize = 37;
    probe->text->horizontalOverflow = HorizontalOverflow::Wrap;
    probe->text->verticalOverflow = VerticalOverflow::Truncate;
    EXPECT_EQ(Fit("", 500.0f, 500.0f), 37);
    EXPECT_EQ(probe->text->horizontalOverflow, HorizontalOverflow::Overflow);
    EXPECT_EQ(probe->text->verticalOverflow, VerticalOverflow::Overflow);
}

// The 40 characters stay on one line in a box 40 wide, about one unit each, so the size must drop
// below the minimum of 20. The box wins over the minimum, and the record says that the text does
// not fit.
TEST_F(TextFitTest, ATextTooLongForItsBoxStaysInsideItAndIsMarked) {
    probe->text->bestFitMinSize = 20;
    const int size = Fit("A TEXT FAR TOO LONG FOR A VERY SMALL BOX", 40.0f, 40.0f);
    EXPECT_GE(size, 1);
    EXPECT_LE(Width("A TEXT FAR TOO LONG FOR A VERY SMALL BOX") * static_cast<float>(size) / font->DesignSize(), 40.0f);
    const TextFit* fit = host.game().m_textFits.Find(probe);
    ASSERT_NE(fit, nullptr);
    EXPECT_FALSE(fit->fits);
    // A development build names the element and the language; a release build says nothing.
    const auto& log = host.world().app.logLines;
    const bool reported = std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("fitProbe does not fit its box in English") != std::string::npos;
    });
    EXPECT_EQ(reported, kDevelopmentBuild);
}

TEST_F(TextFitTest, CharactersTheFontLacksBecomeQuestionMarks) {
    // Replacement goes by character, not by byte: the two Japanese characters take six bytes in
    // UTF-8 and become two question marks. The Ü, which the font has, and the line break stay.
    probe->text->text = "ANNA 日本 Ü\nBO";
    host.game().SanitizeTextForFont(probe, font);
    EXPECT_EQ(probe->text->text, "ANNA ?? Ü\nBO");
    probe->text->text = "";
    host.game().SanitizeTextForFont(probe, font);
    EXPECT_EQ(probe->text->text, "");
}

}  // namespace
}  // namespace zorblent
