/*
 * Runs the translation look-up on small tables written to a temporary folder and checks the
 * returned texts together with the warnings in the captured log. Start() is the common entry: it
 * resets the Localizator, writes the table and builds a runtime with the resource and preference
 * services, after which a test may look up keys. Preferences live in a file that outlasts a
 * runtime, which lets a test play a second run. The last test sends the build's own table down the
 * same path.
 */
#include "game/core/common/Localizator.h"
#include "game/core/common/LocalizeText.h"

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::SystemLanguage;

// A runtime whose resources are a folder of this test's own, holding the given "translations" text (none: no
// table at all), on a device of the given language.
class LocalizatorTest : public ::testing::Test {
protected:
    ~LocalizatorTest() override {
        Localizator::ResetForTests();
        // The runtime goes before the folder, since its preference service works on a file in
        // there. The error_code overload reports a failed removal in ec instead of throwing out of
        // a destructor.
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Start(std::optional<std::string> table, SystemLanguage device = SystemLanguage::English) {
        Localizator::ResetForTests();
        // Tests call Start several times, so the old runtime is destroyed before a new one is
        // made; assigning over it would have both alive for a moment.
        runtime_.reset();
        std::filesystem::create_directories(dir_ / "assets");
        // Without this, a table from an earlier Start would still be there when this one is given
        // none.
        std::filesystem::remove(dir_ / "assets" / "translations.txt");
        // Binary mode keeps the \n and \r\n line ends as the test spells them. The temporary
        // stream closes at the end of the statement, so the file is complete before the services
        // start.
        if (table) std::ofstream(dir_ / "assets" / "translations.txt", std::ios::binary) << *table;
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->AddService(std::make_unique<engine::Resources>(dir_ / "assets"));
        runtime_->AddService(std::make_unique<engine::Prefs>(dir_ / "prefs.sqlite"));
        // The host's real data is the base and only the language is replaced, so results do not
        // depend on the machine's own language.
        engine::DeviceInfo info = engine::Device::ReadHost();
        info.systemLanguage = device;
        engine::Device::SetInfo(info);
    }
    // A new run over the same preference file.
    void Restart(SystemLanguage device) {
        // Saved before Start destroys the preference service. The new run has no table, so only
        // the language can be checked after it, not translated texts.
        engine::Prefs::Get().Save();
        Start(std::nullopt, device);
    }

    engine::LogCapture log;

private:
    std::filesystem::path dir_ = testsupport::MakeTempDir("tankbattle-loc");
    std::unique_ptr<engine::Runtime> runtime_;
};

const char* kTable =
    "hello\tHello\tПривет\n"
    "x\tOne character\tОдин знак\n"
    "ё\tOne letter of two bytes\tОдна буква\n"
    "two\tOnly two cells\n"
    "emptyRu\tEmpty Russian\t\n"
    "\"quoted\"\t\"Say \"hi\"\"\t\"Скажи\"\n"
    "padded\t  Padded  \t  С полями  \r\n"
    "\n"
    "hello\tSecond hello\tВторой привет\n"
    "extra\tExtra\tЛишнее\tignored\tcells\n"
    "Ключ\tKey\tКлюч\n";

TEST_F(LocalizatorTest, TableRowsAndLookUps) {
    struct Case {
        const char* key;
        const char* english;  // nullptr: the row is not taken
        const char* russian;
    };
    // A key of one character is refused, counted in letters and not bytes, as ё takes two bytes in
    // UTF-8. Quote marks are dropped inside a cell too, so "Say "hi"" reads as Say hi, and cells
    // after the third are ignored.
    const Case cases[] = {
        {"hello", "Hello", "Привет"},  // the first of two rows with one key wins
        {"x", nullptr, nullptr},       {"ё", nullptr, nullptr},          {"two", nullptr, nullptr},
        {"emptyRu", nullptr, nullptr},  // trimming the line takes the tab before the empty cell
        {"quoted", "Say hi", "Скажи"}, {"padded", "Padded", "С полями"}, {"extra", "Extra", "Лишнее"},
        {"Ключ", "Key", "Ключ"},       {"HELLO", nullptr, nullptr},  // case matters
    };
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Russian}) {
        Start(kTable, language);
        for (const Case& c : cases) {
            // Cleared for each key, so the count below belongs to this look-up alone: a refused
            // row gives back its key with one warning, a taken row gives none.
            log.Clear();
            const std::string expected =
                c.english ? (language == SystemLanguage::Russian ? c.russian : c.english) : c.key;
            EXPECT_EQ(Localizator::s(c.key), expected) << c.key;
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, std::string("Localizator: ") + c.key + " - key not found"),
                      c.english ? 0u : 1u)
                << c.key;
        }
    }
}

TEST_F(LocalizatorTest, EveryMissingLookUpWarnsAndAMissingTableIsNoFailure) {
    Start(std::nullopt);
    EXPECT_EQ(Localizator::s("ok"), "ok");
    EXPECT_EQ(Localizator::s("ok"), "ok");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Localizator: ok - key not found"), 2u);
}

TEST_F(LocalizatorTest, LanguageIsThePlayersChoiceElseTheDevices) {
    struct Case {
        SystemLanguage device;
        std::optional<SystemLanguage> saved;
        const char* shown;
    };
    const Case cases[] = {
        {SystemLanguage::German, std::nullopt, "Hello"},
        {SystemLanguage::Russian, std::nullopt, "Привет"},
        {SystemLanguage::English, SystemLanguage::Russian, "Привет"},
        {SystemLanguage::Russian, SystemLanguage::English, "Hello"},
        {SystemLanguage::Russian, SystemLanguage::Ukrainian, "Hello"},  // only Russian picks the second text
    };
    for (const Case& c : cases) {
        Start(kTable, c.device);
        // The preference file survives Start, so the choice of the previous case is wiped here.
        // The new choice is written after Start and still counts, so the language must not be
        // settled before the first look-up.
        engine::Prefs::Get().DeleteAll();
        if (c.saved) engine::Prefs::Get().SetInt("Language", static_cast<int32_t>(*c.saved));
        EXPECT_EQ(Localizator::s("hello"), c.shown);
        // The language is reported as saved, even where it has no text of its own: with Ukrainian
        // saved this is Ukrainian, although the English text is shown.
        EXPECT_EQ(Localizator::GetLanguage(), c.saved.value_or(c.device));
    }
}

TEST_F(LocalizatorTest, SwitchingSavesTheChoiceForTheNextRun) {
    Start(kTable, SystemLanguage::Russian);
    EXPECT_EQ(Localizator::s("hello"), "Привет");
    Localizator::SwitchLanguage(SystemLanguage::English);
    // The bare 10 pins the number stored for English. Renumbering the enum would make existing
    // preference files read as another language.
    EXPECT_EQ(engine::Prefs::Get().GetInt("Language", -1), 10);
    EXPECT_EQ(Localizator::s("hello"), "Hello");

    // The device is Russian again, so English can only come from the saved choice.
    Restart(SystemLanguage::Russian);
    EXPECT_EQ(Localizator::GetLanguage(), SystemLanguage::English);
}

TEST_F(LocalizatorTest, LocalizeTextFillsItsWidgetWhenMade) {
    Start(kTable, SystemLanguage::Russian);
    engine::Resources::Get().RegisterTemplate("Label", [](engine::Node& root) {
        // Added before the Text it fills, and the placeholder is set later still, so the fill has
        // to wait until the template is complete. The flag true asks for capitals, which must work
        // for Cyrillic as well. The plain node below has the Text first and the flag off.
        root.AddComponent<LocalizeText>("hello", true);
        root.AddComponent<engine::ui::Text>()->SetText("placeholder");
    });
    engine::Node* label = engine::Resources::Get().Instantiate("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->GetText(), "ПРИВЕТ");

    engine::Node* plain = engine::Node::Create("plain");
    plain->AddComponent<engine::ui::Text>();
    plain->AddComponent<LocalizeText>("quoted", false);
    EXPECT_EQ(plain->GetComponent<engine::ui::Text>()->GetText(), "Скажи");
}

// The build's own table: every row is taken, in both languages, with a real Russian text.
TEST_F(LocalizatorTest, TheBuildsTableTranslatesEveryRow) {
    std::ifstream in(testsupport::SourceDir() / "assets" / "translations.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::vector<std::string>> rows;
    std::string line;
    // Cells are split at tabs with no trimming or unquoting. The exact comparison below therefore
    // also fails on padding or quote marks in the table's texts, and on a repeated key with a
    // different text, since the first row wins.
    while (std::getline(text, line)) {
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t'))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    ASSERT_FALSE(rows.empty());
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Russian}) {
        Start(text.str(), language);
        for (const auto& row : rows) {
            ASSERT_GE(row.size(), 3u) << row[0];
            EXPECT_EQ(Localizator::s(row[0]), row[language == SystemLanguage::Russian ? 2 : 1]) << row[0];
            EXPECT_NE(row[1], row[2]) << row[0];
            // In UTF-8 the letters of the Russian alphabet begin with byte D0 or D1, so finding
            // either one shows that the cell holds Cyrillic.
            EXPECT_NE(row[2].find_first_of("\xD0\xD1"), std::string::npos) << row[0] << ": Cyrillic letters";
        }
    }
    // The log is not cleared between languages, so this covers both loads and all their look-ups,
    // at every level.
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
