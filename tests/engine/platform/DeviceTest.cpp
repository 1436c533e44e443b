/*
 * Checks the language, the hardware facts and the identifier that the device layer reports.
 * Language tests map locale names directly or override environment variables through scoped
 * guards. Identifier tests start a new runtime for each simulated run, so that the preference file
 * is what links one run to the next. The last of them forks a child that kills itself, which
 * proves that the id reaches the disk without an orderly quit.
 */
#include "EngineFixture.h"

#include "engine/platform/Device.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <regex>

using namespace engine;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. A null value means the variable is to be absent for the guard's lifetime.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    // Empty means the variable did not exist, which is different from existing with an empty
    // value, and the destructor restores either state.
    std::optional<std::string> old_;
};

class DeviceTest : public testsupport::EngineTest {};

TEST(SystemLanguageTest, LocaleNamesPickTheLanguage) {
    // Encoding and modifier suffixes do not affect the result, and a bare language code works as
    // well. The region decides between the two Chinese variants: zh_CN gives simplified and zh_TW
    // traditional.
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"ru", SystemLanguage::Russian},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB@euro", SystemLanguage::English},
        {"de_DE.UTF-8", SystemLanguage::German},
        {"pt_BR", SystemLanguage::Portuguese},
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        {"nb_NO", SystemLanguage::Norwegian},
        {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},
        {"tlh", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
    // The numeric values are pinned as well as the names, so renumbering the enumeration fails
    // here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
    EXPECT_EQ(SystemLanguageName(SystemLanguage::German), "German");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(77)), "Unknown");
}

TEST_F(DeviceTest, SystemLanguageComesFromTheFirstLocaleVariableSet) {
    ScopedEnv all("LC_ALL", "");
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(Device::ReadHost().systemLanguage, SystemLanguage::Russian) << "an empty LC_ALL does not count";
    // This second guard on the same variable saves the unset state. Guards are destroyed in
    // reverse order, so the first one runs later and puts the caller's value back.
    ScopedEnv messages2("LC_MESSAGES", "fr_FR");
    EXPECT_EQ(Device::ReadHost().systemLanguage, SystemLanguage::French);
    ScopedEnv all2("LC_ALL", "en_US");
    EXPECT_EQ(Device::ReadHost().systemLanguage, SystemLanguage::English);
}

TEST_F(DeviceTest, HostFactsAreReadAndCanBeReplaced) {
    const DeviceInfo& host = Device::Info();
    EXPECT_GE(host.processorCount, 1);
    EXPECT_FALSE(host.model.empty());
    EXPECT_FALSE(host.name.empty());
    EXPECT_EQ(host.operatingSystem.rfind("Linux", 0), 0u) << host.operatingSystem;
    EXPECT_GT(host.systemMemorySize, 0);
    EXPECT_EQ(host.graphicsDeviceType, "Null");
    EXPECT_EQ(host.graphicsMemorySize, 1024);

    // Info gives a constant reference, so the changes are made on a copy and take effect once
    // SetInfo installs it.
    DeviceInfo small = host;
    small.graphicsMemorySize = 128;
    small.model = "Phone X";
    Device::SetInfo(small);
    EXPECT_EQ(Device::GraphicsMemorySize(), 128);
    EXPECT_EQ(Device::Model(), "Phone X");
}

TEST(DeviceIdentifierTest, IsMadeOnceAndKeptInThePreferenceStoreAcrossRuns) {
    const auto dir = testsupport::MakeTempDir("tankbattle-device");
    std::string id;
    {
        Runtime run;
        auto& prefs = run.AddService(std::make_unique<Prefs>(dir / "prefs.sqlite"));
        id = Device::UniqueIdentifier();
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
        EXPECT_EQ(Device::UniqueIdentifier(), id);
        EXPECT_EQ(prefs.GetString(Device::UniqueIdentifierKey), id);
        run.Quit();  // the store reaches its file at quit
    }
    {
        Runtime next;
        next.AddService(std::make_unique<Prefs>(dir / "prefs.sqlite"));
        EXPECT_EQ(Device::UniqueIdentifier(), id);
    }
    {
        // The same host with a different file gets a different id, so the id is neither computed
        // from the host nor carried over between runtimes in the process.
        Runtime otherDevice;
        otherDevice.AddService(std::make_unique<Prefs>(dir / "other.sqlite"));
        EXPECT_NE(Device::UniqueIdentifier(), id);
    }
    {
        Runtime noStore;
        EXPECT_EQ(Device::UniqueIdentifier().size(), 32u) << "without a store it lasts for the run";
    }
    std::filesystem::remove_all(dir);
}

TEST(DeviceIdentifierTest, IsOnDiskTheMomentItIsMadeSoAKilledFirstRunKeepsIt) {
    const auto dir = testsupport::MakeTempDir("tankbattle-device-kill");
    const auto file = dir / "prefs.sqlite";
    int channel[2];
    // After the fork the child's memory is separate, so the pipe is how the parent learns which id
    // was made.
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A first run that is killed right after it made the id: no quit, no save by the game.
        close(channel[0]);
        Runtime run;
        run.AddService(std::make_unique<Prefs>(file));
        const std::string& id = Device::UniqueIdentifier();
        (void)!write(channel[1], id.data(), id.size());
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save
        // anything.
        raise(SIGKILL);
    }
    // With the parent's write end closed, the read below returns end of file instead of blocking
    // if the child dies before it writes.
    close(channel[1]);
    char made[32];
    ASSERT_EQ(read(channel[0], made, sizeof made), static_cast<ssize_t>(sizeof made));
    close(channel[0]);
    int status = 0;
    // Waiting ensures that the child is gone before the parent opens the same file.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Runtime next;
    next.AddService(std::make_unique<Prefs>(file));
    EXPECT_EQ(Device::UniqueIdentifier(), std::string(made, sizeof made));
    std::filesystem::remove_all(dir);
}

}  // namespace
