/*
 * Checks the files XdgShellIntegration writes for the desktop: the MIME package of the list type,
 * the entry that opens it and the autostart entry. The fixture points the XDG folders and PATH
 * into a temporary folder, so the user's own settings are not touched. Refresh commands go to a
 * callback that records them without running them. The last two tests go further and let the
 * system's own tools read the written files, where these are installed.
 */
#include "backends/linux/XdgShellIntegration.h"
#include "qt_app_fixture.h"
#include "scoped_env.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zelk::linux_backend::XdgShellIntegration;
using zelk::test::readBytes;
using zelk::test::ScopedEnv;
using zelk::test::TempFolder;

// Reads an entry flat, as key to value: the header must be the first line, and a key that occurs
// twice keeps its last value.
std::map<std::string, std::string> readEntry(const std::string& path) {
    std::map<std::string, std::string> keys;
    std::istringstream in(readBytes(path));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[Desktop Entry]");
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        // Split at the first '=', so a value may hold more of them.
        if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

void makeExecutable(const std::string& path, const std::string& script) {
    zelk::test::writeBytes(path, script);
    // Without the execute bit a search of PATH would pass the file over.
    fs::permissions(path, fs::perms::owner_all);
}

struct Launch {
    std::string program;
    std::vector<std::string> arguments;
};

class ShellIntegrationTest : public ::testing::Test {
protected:
    ShellIntegrationTest()
        : data(temp.file("data")), config(temp.file("config")), bin(temp.file("bin")),
          dataEnv("XDG_DATA_HOME", data), configEnv("XDG_CONFIG_HOME", config),
          pathEnv("PATH", bin) {
        zelk::test::qtApp();
        // Only bin is created. The data and config folders stay missing, so the code has to make
        // them itself, and a test can tell from their absence that nothing was written.
        fs::create_directories(bin);
    }

    // Each call gives a fresh object, as at a new start of the program, while the launches add up
    // in the fixture.
    XdgShellIntegration shell() {
        return XdgShellIntegration([this](const QString& program, const QStringList& arguments) {
            // The folder is cut off, as it is a temporary one that differs from run to run.
            Launch launch{fs::path(program.toStdString()).filename().string(), {}};
            for (const QString& argument : arguments)
                launch.arguments.push_back(argument.toStdString());
            launches.push_back(std::move(launch));
        });
    }

    // Fake cache tools on PATH, so that the refresh can be seen.
    void provideRefreshTools() {
        // Empty scripts are enough: they have to be found, but they are never run.
        makeExecutable(bin + "/update-mime-database", "#!/bin/sh\n");
        makeExecutable(bin + "/update-desktop-database", "#!/bin/sh\n");
    }

    std::string mimePackage() const { return data + "/mime/packages/zelkmusic-list.xml"; }
    std::string handlerEntry() const { return data + "/applications/ZelkMusic.desktop"; }
    std::string autostartEntry() const { return config + "/autostart/ZelkMusic.desktop"; }

    TempFolder temp;
    std::string data, config, bin;
    // Declared after the paths they are set from, because members are initialised in order of
    // declaration.
    ScopedEnv dataEnv, configEnv, pathEnv;
    std::vector<Launch> launches;
};

TEST_F(ShellIntegrationTest, ListTypeIsDeclaredAndHandledByTheExecutable) {
    provideRefreshTools();
    shell().registerListType("/opt/Zelk Music/zelkmusic", "/opt/Zelk Music/zelk.png");

    // Parsed rather than compared as text, so layout and attribute order are free to change.
    QXmlStreamReader xml(QByteArray::fromStdString(readBytes(mimePackage())));
    std::map<std::string, std::string> found;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const std::string name = xml.name().toString().toStdString();
        if (name == "mime-type")
            found["type"] = xml.attributes().value("type").toString().toStdString();
        if (name == "glob")
            found["glob"] = xml.attributes().value("pattern").toString().toStdString();
        if (name == "comment") found["comment"] = xml.readElementText().toStdString();
    }
    // atEnd() is also true after a parse error, so without this check a broken file could pass for
    // a short one.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(found["type"], "application/x-zelk-list");
    EXPECT_EQ(found["glob"], "*.ZelkList");
    EXPECT_EQ(found["comment"], "Zelk music play list");

    auto entry = readEntry(handlerEntry());
    EXPECT_EQ(entry["Type"], "Application");
    // The space in the path calls for quotes. %f, which the desktop replaces with the file, has to
    // stay outside them.
    EXPECT_EQ(entry["Exec"], R"("/opt/Zelk Music/zelkmusic" %f)");
    EXPECT_EQ(entry["Icon"], "/opt/Zelk Music/zelk.png");
    // The value is a list, in which each item ends with a semicolon.
    EXPECT_EQ(entry["MimeType"], "application/x-zelk-list;");

    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].program, "update-mime-database");
    // The tool takes the mime folder itself, not the packages folder below it where the file was
    // written.
    EXPECT_EQ(launches[0].arguments, std::vector<std::string>{data + "/mime"});
    EXPECT_EQ(launches[1].program, "update-desktop-database");
    EXPECT_EQ(launches[1].arguments, std::vector<std::string>{data + "/applications"});
}

TEST_F(ShellIntegrationTest, EveryStartRewritesOnlyWhatChanged) {
    provideRefreshTools();
    shell().registerListType("/opt/zelk/zelkmusic", "/opt/zelk/zelk.png");
    ASSERT_EQ(launches.size(), 2u);

    shell().registerListType("/opt/zelk/zelkmusic", "/opt/zelk/zelk.png");
    EXPECT_EQ(launches.size(), 2u) << "nothing changed, nothing refreshed";

    shell().registerListType("/home/me/zelk/zelkmusic", "/home/me/zelk/zelk.png");
    // The program's path stands in the desktop entry but not in the MIME package. So moving the
    // program rewrites one file and adds one launch, from 2 to 3.
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[2].program, "update-desktop-database");
    EXPECT_EQ(readEntry(handlerEntry())["Exec"], "/home/me/zelk/zelkmusic %f");
}

TEST_F(ShellIntegrationTest, WithoutTheCacheToolsTheFilesAreStillWritten) {
    // The bin folder on PATH is empty here, so neither tool is found.
    shell().registerListType("/opt/zelk/zelkmusic", "");
    EXPECT_TRUE(fs::exists(mimePackage()));
    // An empty icon leaves the key out instead of writing it without a value.
    EXPECT_EQ(readEntry(handlerEntry()).count("Icon"), 0u);
    EXPECT_TRUE(launches.empty());
}

TEST_F(ShellIntegrationTest, RelativeOrMissingXdgFoldersFallBackToTheHomeDefaults) {
    const ScopedEnv home("HOME", temp.file("home"));
    // The XDG rules want absolute paths, so a relative one counts as not set; the empty value
    // below is treated the same way.
    const ScopedEnv relativeData("XDG_DATA_HOME", "relative/data");
    const ScopedEnv noConfig("XDG_CONFIG_HOME", "");
    shell().registerListType("/opt/zelk/zelkmusic", "");
    shell().setAutostart(true, "/opt/zelk/zelkmusic");
    EXPECT_TRUE(fs::exists(temp.file("home/.local/share/applications/ZelkMusic.desktop")));
    EXPECT_TRUE(fs::exists(temp.file("home/.config/autostart/ZelkMusic.desktop")));
    // Taken as it stands, the relative path would have made this folder in the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(ShellIntegrationTest, AutostartIsWrittenMovedAndRemoved) {
    auto integration = shell();
    EXPECT_FALSE(integration.autostartEnabled());

    integration.setAutostart(true, "/opt/zelk/zelkmusic");
    EXPECT_TRUE(integration.autostartEnabled());
    // No %f here, unlike the entry for lists: at login there is no file to open.
    EXPECT_EQ(readEntry(autostartEntry())["Exec"], "/opt/zelk/zelkmusic");

    // Enabling again with another path replaces the entry, so a moved program is still started.
    integration.setAutostart(true, "/media/Моя флешка/zelk/zelkmusic");
    EXPECT_EQ(readEntry(autostartEntry())["Exec"], R"("/media/Моя флешка/zelk/zelkmusic")");

    integration.setAutostart(false, "/media/Моя флешка/zelk/zelkmusic");
    EXPECT_FALSE(integration.autostartEnabled());
    EXPECT_FALSE(fs::exists(autostartEntry()));
    // Removing what is already gone is no error.
    integration.setAutostart(false, "/opt/zelk/zelkmusic");
    EXPECT_FALSE(integration.autostartEnabled());
}

TEST_F(ShellIntegrationTest, UnwritableFoldersAreSilentlySkipped) {
    provideRefreshTools();
    // A plain file where a folder is needed makes creation fail even for root, whom permission
    // bits would not stop.
    zelk::test::writeBytes(temp.file("plain-file"), "x");
    const ScopedEnv badData("XDG_DATA_HOME", temp.file("plain-file/data"));
    const ScopedEnv badConfig("XDG_CONFIG_HOME", temp.file("plain-file/config"));

    auto integration = shell();
    EXPECT_NO_THROW(integration.registerListType("/opt/zelk/zelkmusic", "/opt/zelk/zelk.png"));
    EXPECT_NO_THROW(integration.setAutostart(true, "/opt/zelk/zelkmusic"));
    EXPECT_FALSE(integration.autostartEnabled());
    EXPECT_NO_THROW(integration.setAutostart(false, "/opt/zelk/zelkmusic"));
    // The tools can be found here, so the empty list shows that a failed write asks for no
    // refresh.
    EXPECT_TRUE(launches.empty());
}

// An installed player has its files in the system's folders: nothing of the
// user's is written for it. A path no entry can hold gives no registration.
// Whether a player is installed is the caller's to decide (RegisterListType); what no
// desktop entry can hold is refused here.
TEST_F(ShellIntegrationTest, PathsNoEntryCanHoldRegisterNothing) {
    provideRefreshTools();
    for (const std::string& program :
         {temp.file("a\x01b/zelkmusic"), temp.file("\xff/zelkmusic")}) {
        SCOPED_TRACE(program);
        shell().registerListType(program, "zelkmusic");
        // Not even the folder appears, so the path is judged before anything is written, the MIME
        // package included.
        EXPECT_FALSE(fs::exists(data));
        EXPECT_TRUE(launches.empty());
    }
    shell().setAutostart(true, temp.file("a\x01b/zelkmusic"));
    EXPECT_FALSE(fs::exists(autostartEntry()));

    // A plain name in the same temporary folder does register, so the refusals above come from the
    // characters alone.
    fs::create_directory(temp.file("own"));
    shell().registerListType(temp.file("own/zelkmusic"), "");
    EXPECT_TRUE(fs::exists(handlerEntry()));
}

// The real cache tool accepts the package and maps the extension to the type.
TEST_F(ShellIntegrationTest, MimeDatabaseLearnsTheType) {
    // Looked up in the system's folders by name, because PATH leads to the empty bin folder during
    // the test.
    const QString tool =
        QStandardPaths::findExecutable("update-mime-database", {"/usr/bin", "/bin"});
    if (tool.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed";
    shell().registerListType("/opt/zelk/zelkmusic", "");

    // The integration could not find the tool on PATH, so it is run here by hand; execute() waits
    // for it to end, and the result can be read at once.
    ASSERT_EQ(QProcess::execute(tool, {QString::fromStdString(data + "/mime")}), 0);
    const std::string globs = readBytes(data + "/mime/globs2");
    // The tool stores the pattern in lower case, so *.ZelkList from the package is looked for as
    // *.zelklist.
    EXPECT_NE(globs.find("application/x-zelk-list:*.zelklist"), std::string::npos) << globs;
}

// A real desktop (GLib) reads the Exec line back into the very path.
TEST_F(ShellIntegrationTest, DesktopStartsTheExecutableFromAnAwkwardFolder) {
    const QString gio = QStandardPaths::findExecutable("gio", {"/usr/bin", "/bin"});
    if (gio.isEmpty()) GTEST_SKIP() << "gio is not installed";

    // Holds the characters that need quoting or escaping in an Exec line: space, double quote,
    // dollar, backtick, backslash, apostrophe and brackets.
    const std::string folder = temp.file(R"(Моя музыка "new" $HOME `x` \ it's (1))");
    fs::create_directories(folder);
    const std::string program = folder + "/zelkmusic";
    const std::string out = temp.file("argv.txt");
    // The script writes its own path and its arguments, one to a line. It writes to a .part file
    // and renames it at the end, because the wait below looks only for the file's existence and
    // must not catch it half written. mv is given with its full path since PATH does not lead to
    // it.
    makeExecutable(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + out +
                                ".part' && /bin/mv '" + out + ".part' '" + out + "'\n");

    shell().registerListType(program, "");
    const std::string list = temp.file("my list.ZelkList");
    ASSERT_EQ(QProcess::execute(gio, {"launch", QString::fromStdString(handlerEntry()),
                                      QString::fromStdString(list)}),
              0);
    // gio may return before the started program has finished, hence the wait.
    ASSERT_TRUE(zelk::test::processEventsUntil([&] { return fs::exists(out); }));
    // One line each for program and list: the path came back exactly, and the list's name was not
    // split at its space.
    EXPECT_EQ(readBytes(out), program + "\n" + list + "\n");
}

} // namespace
