#pragma once
// Reads a whole file as text; on failure, false and a message naming the file.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": can't be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}
