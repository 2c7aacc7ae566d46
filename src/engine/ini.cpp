#include "engine/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/ini_text.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

struct OpenFile {
    std::string dir, name;
    IniDoc doc;
    IniOpened state = IniOpened::missing;
    std::string why;  // what made it unreadable
    dev_t dev = 0;    // the damaged file as read: only that one is moved aside
    ino_t ino = 0;
    bool changed = false;
};

std::string g_dir;
std::optional<OpenFile> g_open;

constexpr off_t kMaxIniBytes = 1 << 20;  // a save is a few hundred bytes
constexpr int kMaxDamagedKept = 100;     // savedata.ini.damaged, .damaged.1 ... .damaged.99

// Only a plain file name inside the save directory: no folders, no way out of it.
bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

std::string path_of(const OpenFile& f) { return (fs::path(f.dir) / f.name).string(); }

const char* kind_of(mode_t m) {
    if (S_ISDIR(m)) return "a folder";
    if (S_ISFIFO(m)) return "a named pipe";
    if (S_ISSOCK(m)) return "a socket";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    return "not a plain file";
}

// A file descriptor closed on every way out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// What the file holds from here, up to `limit` bytes, into `text`: room for
// `first` at the start, grown as it fills. False on a read error (errno says which).
bool read_upto(int fd, std::string& text, std::size_t first, std::size_t limit) {
    text.resize(std::min(std::max<std::size_t>(first, 1), limit));
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got == limit) break;
            text.resize(std::min(2 * got, limit));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return true;
}

void read_into(OpenFile& f) {
    // Never follow a link and never wait on a pipe: the folder may hold anything.
    Fd fd(::open(path_of(f).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.fd < 0) {
        if (errno == ENOENT) return;
        f.state = IniOpened::unreadable;
        f.why = errno == ELOOP ? "is a link" : std::string("cannot be read (") + std::strerror(errno) + ")";
        return;
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        f.state = IniOpened::unreadable;
        f.why = std::string("is ") + kind_of(st.st_mode);
        return;
    }
    f.dev = st.st_dev, f.ino = st.st_ino;
    std::string text;
    bool fits = st.st_size <= kMaxIniBytes;
    if (fits) {
        // Room for what the file holds and a byte more, to see it grew since.
        if (!read_upto(fd.fd, text, static_cast<std::size_t>(st.st_size) + 1, static_cast<std::size_t>(kMaxIniBytes) + 1)) {
            f.state = IniOpened::unreadable;
            f.why = std::string("cannot be read (") + std::strerror(errno) + ")";
            return;
        }
        fits = text.size() <= static_cast<std::size_t>(kMaxIniBytes);
    }
    if (fits && ini_parse(text, f.doc)) {
        f.state = IniOpened::read;
        return;
    }
    f.doc = {};
    f.state = IniOpened::damaged;
}

// True when the file there is a plain file holding exactly `text`: writing
// it again would change nothing in it.
bool holds(const std::string& path, const std::string& text) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(text.size()))
        return false;
    std::string now;  // a byte more, to see it grew meanwhile
    return read_upto(fd.fd, now, text.size() + 1, text.size() + 1) && now == text;
}

// Moves the damaged file aside by a rename that never replaces anything, so
// neither a planted link nor an older copy is touched. False when it stays.
bool move_aside(int dir, const OpenFile& f, std::string& where) {
    struct stat st {};
    if (::fstatat(dir, f.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;  // another game moved it already
    if (st.st_dev != f.dev || st.st_ino != f.ino) return true;  // another game has saved over it since
    for (int n = 0; n < kMaxDamagedKept; ++n) {
        std::string aside = f.name + ".damaged" + (n ? "." + std::to_string(n) : "");
        int rc = ::renameat2(dir, f.name.c_str(), dir, aside.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the no-replace rename: a hard link never replaces either.
            rc = ::linkat(dir, f.name.c_str(), dir, aside.c_str(), 0);
            if (rc == 0) ::unlinkat(dir, f.name.c_str(), 0);
        }
        if (rc == 0) {
            where = aside;
            return true;
        }
        if (errno == ENOENT) return true;  // another game moved it aside a moment ago
        if (errno != EEXIST) {
            where = std::strerror(errno);
            return false;
        }
    }
    where = "every name for a damaged copy is taken";
    return false;
}

// A name no other game writing the same folder picks.
std::string temp_name(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    auto t = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char buf[96];
    std::snprintf(buf, sizeof buf, ".tmp.%ld.%u.%llx", static_cast<long>(::getpid()), counter++, t & 0xffffffffull);
    return name + buf;
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool fail(const std::string& path, const std::string& what) {
    std::fprintf(stderr, "frontier: %s was not saved: %s\n", path.c_str(), what.c_str());
    return false;
}

bool write_file(OpenFile& f) {
    const std::string path = path_of(f);
    if (f.state == IniOpened::unreadable) return fail(path, "it " + f.why + " and is left as it is");
    std::error_code ec;
    fs::create_directories(f.dir, ec);
    Fd dir(::open(f.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return fail(path, std::string("the folder cannot be opened (") + std::strerror(errno) + ")");
    if (f.state == IniOpened::damaged) {
        std::string where;
        if (!move_aside(dir.fd, f, where))
            return fail(path, "the damaged file there could not be moved aside (" + where + ")");
        if (!where.empty()) std::fprintf(stderr, "frontier: the damaged %s is kept as %s\n", path.c_str(), where.c_str());
    }
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = temp_name(f.name);
        fd = ::openat(dir.fd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(path, std::string("no temporary file (") + std::strerror(errno) + ")");
    const std::string text = ini_format(f.doc);
    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::renameat(dir.fd, tmp.c_str(), dir.fd, f.name.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlinkat(dir.fd, tmp.c_str(), 0);
        return fail(path, std::strerror(err));
    }
    // The rename itself reaches the disk only with the folder.
    ::fsync(dir.fd);
    return true;
}

}  // namespace

void ini_set_directory(const std::string& dir) { g_dir = dir; }

std::string ini_directory() {
    if (!g_dir.empty()) return g_dir;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "frontier").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/frontier").string();
    return "frontier-data";
}

IniOpened ini_open(const std::string& name) {
    if (g_open) ini_close();
    g_open.emplace();
    OpenFile& f = *g_open;
    if (!plain_name(name)) {
        std::fprintf(stderr, "frontier: refusing ini file name '%s'\n", name.c_str());
        f.state = IniOpened::unreadable;
        f.why = "is not a plain file name";
        f.name = name;
        return f.state;
    }
    f.dir = ini_directory();
    f.name = name;
    read_into(f);
    if (f.state == IniOpened::damaged)
        std::fprintf(stderr, "frontier: %s is damaged; reading defaults\n", path_of(f).c_str());
    else if (f.state == IniOpened::unreadable)
        std::fprintf(stderr, "frontier: %s %s; reading defaults, and it will not be saved over\n", path_of(f).c_str(),
                     f.why.c_str());
    return f.state;
}

std::string ini_read_string(const std::string& section, const std::string& key, const std::string& def) {
    const std::string* v = g_open ? g_open->doc.find(section, key) : nullptr;
    return v ? *v : def;
}

double ini_read_real(const std::string& section, const std::string& key, double def) {
    const std::string* v = g_open ? g_open->doc.find(section, key) : nullptr;
    if (!v) return def;
    char* end = nullptr;
    double r = std::strtod(v->c_str(), &end);
    if (end == v->c_str() || *end != '\0' || r != r) return def;  // not a number (or NaN)
    return r;
}

void ini_write_real(const std::string& section, const std::string& key, double value) {
    if (!g_open) return;
    std::string text = ini_real_text(value);
    if (text.empty() || !g_open->doc.set(section, key, text)) {
        std::fprintf(stderr, "frontier: [%s] %s cannot be written to an ini file\n", section.c_str(), key.c_str());
        return;
    }
    g_open->changed = true;
}

bool ini_close() {
    if (!g_open) return true;
    OpenFile f = std::move(*g_open);
    g_open.reset();
    if (!f.changed) return true;
    if (f.dir.empty()) return fail(f.name, "it " + f.why);
    // The hero saves on every entry to a room, most often what is there already.
    if (f.state == IniOpened::read && holds(path_of(f), ini_format(f.doc))) return true;
    return write_file(f);
}

}  // namespace eng
