/*
 * A GoogleTest fixture that shells out to the built program and hands the test its exit status and
 * captured text. SetUp makes a fresh temporary folder and keeps its path in dir, where scripts and
 * captured output go. A test usually writes a script with WriteScript, passes its path to Run,
 * then reads the trace back with TraceLines or ReadFile. Each Run overwrites the same two capture
 * files, so a Result carries its own copies of their text.
 */
#pragma once
// Runs the real threadlock program headless, as an outside check would, in a folder of its
// own that is removed afterwards, and reads back what it wrote.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class RunnerProgramTest : public ::testing::Test {
protected:
    struct Result {
        int status = -1;
        std::string out, err;
    };

    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tl_runner_XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so dir can be set only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error code, a folder that can't be removed doesn't throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static std::string Quote(const std::string& s) {
        std::string q = "'";
        // A single quote can't be escaped inside single quotes, so it closes the string, adds an
        // escaped quote and reopens: it's becomes 'it'\''s'.
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    // threadlock --headless ARGS...; stdinFile, when given, is its standard input; env, when
    // given, is put before the command ("NAME=value ...").
    Result Run(const std::vector<std::string>& args, const std::filesystem::path& stdinFile = {},
               const std::string& env = {}) {
        std::string cmd =
            (env.empty() ? "" : env + " ") + Quote(THREADLOCK_PROGRAM) + " --headless";
        for (const auto& a : args) cmd += " " + Quote(a);
        const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
        cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        cmd += " <" + Quote(stdinFile.empty() ? "/dev/null" : stdinFile.string());
        Result r;
        const int raw = std::system(cmd.c_str());
        // -1 means that the shell failed to start or didn't exit normally; it can't be taken for
        // an exit code, which is 0 to 255.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    std::filesystem::path WriteScript(const std::string& name, const std::string& text) {
        const auto p = dir / name;
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return p;
    }

    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Every file of a folder, by name, with its bytes.
    static std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file()) files[e.path().filename().string()] = ReadFile(e.path());
        return files;
    }

    static std::vector<nlohmann::ordered_json> TraceLines(const std::filesystem::path& p) {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(p);
        // Empty lines are skipped; a line that isn't JSON throws and so fails the test.
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }

    std::filesystem::path dir;
};
