/*
 * Looks up web addresses by name in a table read from a JSON file, and hands http and https ones
 * to xdg-open in a separate process. The table and the switch that permits opening are shared by
 * the whole process, and the switch stays off until links_allow_opening(true).
 */
#include "engine/links.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/runner.h"

namespace eng {

namespace {

std::map<std::string, std::string>& links() {
    static std::map<std::string, std::string> l;
    return l;
}

bool& opening() {
    static bool allow = false;
    return allow;
}

}  // namespace

bool links_load(const std::string& file, std::string& error) {
    // Cleared before reading, so a failed load leaves no links instead of the previous ones.
    links().clear();
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file + "; the menu's web links do nothing";
        return false;
    }
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + " is not a JSON object of names and addresses; the menu's web links do nothing";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) {
            error = file + ": \"" + it.key() + "\" must be a text";
            // One bad entry also drops those already taken, so a load is all or nothing.
            links().clear();
            return false;
        }
        links()[it.key()] = it.value().get<std::string>();
    }
    return true;
}

std::string link_address(const std::string& name) {
    auto it = links().find(name);
    return it == links().end() ? std::string() : it->second;
}

void links_allow_opening(bool allow) { opening() = allow; }

bool url_is_web_address(const std::string& a) {
    std::string lower;
    for (char c : a.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t rest = lower.rfind("https://", 0) == 0 ? 8 : (lower.rfind("http://", 0) == 0 ? 7 : 0);
    if (rest == 0 || a.size() == rest) return false;
    // No spaces or control characters: the browser gets exactly one plain address.
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7F) return false;
    return a[rest] != '-';
}

void url_open(const std::string& address) {
    if (Runner::has_current()) Runner::current().log("url", address);
    if (!url_is_web_address(address)) {
        std::fprintf(stderr, "frontier: not opening '%s': only http and https addresses are opened\n",
                     address.c_str());
        return;
    }
    // Tested after the log and the address check, so both happen even with opening off.
    if (!opening()) return;
    // Two forks, so the browser's launcher is no child of ours and leaves no zombie.
    pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "frontier: cannot start xdg-open\n");
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            // No shell is involved: the address is passed as a single argument.
            execlp("xdg-open", "xdg-open", address.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    // Waits only for the middle process, which exits at once, not for the browser.
    waitpid(child, nullptr, 0);
}

}  // namespace eng
