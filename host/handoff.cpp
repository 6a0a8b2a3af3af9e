/*
 * Works out what this start has to say to a running instance, finds the Unix socket that instance
 * would listen on and delivers the message there. handToRunningInstance drives the steps in order:
 * linkOf picks the message, socketPathFor names the socket, connectToInstance opens it and
 * handOver sends the text and reads the reply. The text, path and URL helpers feed the first two
 * steps, and each may answer that it is in doubt, which ends the attempt before a socket is
 * opened. One deadline covers both connecting and talking.
 */
#include "handoff.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace HandOff {

namespace {

using Clock = std::chrono::steady_clock;

// SHA-256 of a short text. Our own few lines: libcrypto alone takes longer to load and set up
// than the whole hand-off.
class Sha256
{
public:
    // Fills _block and compresses it each time 64 bytes are there, so _used is 0 to 63 on return
    // and hex() has room for its first padding byte. It may be called several times before hex().
    void add(std::string_view data)
    {
        for (const char c : data) {
            _block[_used++] = uint8_t(c);
            if (_used == 64)
                compress();
        }
        _length += data.size();
    }

    // Pads and compresses in place, so it ends the hash: an add() or a second hex() afterwards
    // would go on from the finished state and give another value.
    std::string hex()
    {
        const uint64_t bits = _length * 8;
        _block[_used++] = 0x80;
        // The bit length must fill bytes 56 to 63 of the last block. A text of 55 bytes has _used
        // at 56 here and fits one block; one of 60 bytes has 61, so this block is filled with
        // zeros and compressed, and the length goes into a second one.
        if (_used > 56) {
            while (_used < 64)
                _block[_used++] = 0;
            compress();
        }
        while (_used < 56)
            _block[_used++] = 0;
        // The length goes in with its highest byte first: a text of 3 bytes is 24 bits, written as
        // seven zero bytes and 0x18.
        for (int i = 7; i >= 0; --i)
            _block[_used++] = uint8_t(bits >> (i * 8));
        compress();
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (const uint32_t word : _state) {
            for (int shift = 28; shift >= 0; shift -= 4)
                out += digits[(word >> shift) & 0xf];
        }
        return out;
    }

private:
    // n must be 1 to 31, since a shift by 32 is undefined for this type.
    static uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void compress()
    {
        static const uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
        };
        uint32_t w[64];
        // Words are put together byte by byte, highest first, so the result does not depend on the
        // machine's byte order. The casts keep a byte of 0x80 or more from being shifted into the
        // sign bit of an int.
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(_block[4 * i]) << 24 | uint32_t(_block[4 * i + 1]) << 16 | uint32_t(_block[4 * i + 2]) << 8
                | _block[4 * i + 3];
        // Stretches the 16 words of the block to 64, each from four earlier ones. Here and in the
        // rounds the sums are meant to wrap at 32 bits, which unsigned arithmetic guarantees.
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3], e = _state[4], f = _state[5],
                 g = _state[6], h = _state[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's old value before that
            // neighbour is overwritten, and e needs d before d becomes c.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const uint32_t add[8] = { a, b, c, d, e, f, g, h };
        for (int i = 0; i < 8; ++i)
            _state[i] += add[i];
        // add() and hex() both go on writing from index 0 after a call and rely on this reset.
        _used = 0;
    }

    uint32_t _state[8] = { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };
    uint8_t _block[64] = {};
    // Index of the next free byte in _block.
    size_t _used = 0;
    // Counted in bytes over all add() calls; hex() turns it into bits.
    uint64_t _length = 0;
};

// Decodes the code point at text[*at] and moves past it; -1 for bytes that are no well-formed
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
long nextCodePoint(std::string_view text, size_t *at)
{
    // *at must be inside the text. When -1 is returned *at has not moved, so a caller has to stop
    // there rather than loop on.
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byte(*at);
    if (lead < 0x80) {
        ++*at;
        return lead;
    }
    int extra;
    long point;
    long least;
    // The lead byte gives the number of continuation bytes, its own payload bits and the least
    // value that needs this length. For 0xC3 0xA9 point starts as 3, and 3 << 6 | 0x29 makes 0xE9.
    if ((lead & 0xe0) == 0xc0) {
        extra = 1, point = lead & 0x1f, least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2, point = lead & 0x0f, least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3, point = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    // The bytes left, the lead included, must be more than extra; otherwise the loop below would
    // read past the end.
    if (text.size() - *at <= size_t(extra))
        return -1;
    for (int i = 1; i <= extra; ++i) {
        if ((byte(*at + size_t(i)) & 0xc0) != 0x80)
            return -1;
        point = (point << 6) | (byte(*at + size_t(i)) & 0x3f);
    }
    // The least value catches overlong forms: 0xC0 0xAF decodes to 0x2F, which is below 0x80.
    if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
        return -1;
    *at += size_t(extra) + 1;
    return point;
}

bool isUtf8(std::string_view text)
{
    // Ends for any input, as each decoded code point moves at forward by at least one byte. An
    // empty text passes.
    for (size_t at = 0; at < text.size();) {
        if (nextCodePoint(text, &at) < 0)
            return false;
    }
    return true;
}

// QChar::isSpace: ASCII blanks, U+0085, and the Unicode space, line and paragraph separators.
bool isSpace(long c)
{
    return c == 0x20 || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// QString::trimmed of valid UTF-8.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty()) {
        size_t at = 0;
        if (!isSpace(nextCodePoint(text, &at)))
            break;
        text.remove_prefix(at);
    }
    while (!text.empty()) {
        // Steps back over continuation bytes to the lead byte of the last character. For a final
        // U+3000, stored as three bytes, last ends at size - 3 and all three are removed together.
        size_t last = text.size() - 1;
        while (last > 0 && (uint8_t(text[last]) & 0xc0) == 0x80)
            --last;
        size_t at = last;
        if (!isSpace(nextCodePoint(text, &at)))
            break;
        text.remove_suffix(text.size() - last);
    }
    return text;
}

// QDir::cleanPath of an absolute path; nothing where ".." would climb above the root (Qt keeps
// those, in a form not worth copying).
std::optional<std::string> cleanAbsolutePath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    // Works as a stack: a name is pushed, ".." pops one, and empty segments and "." are dropped.
    // "/a//b/../c/" leaves a and c and gives "/a/c".
    std::vector<std::string_view> segments;
    size_t at = 0;
    // at may equal the size, which yields one empty last segment; the step to end + 1 then ends
    // the loop.
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view segment = path.substr(at, end - at);
        if (segment == "..") {
            if (segments.empty())
                return std::nullopt;
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    std::string clean;
    for (const std::string_view segment : segments) {
        clean += '/';
        clean += segment;
    }
    return clean.empty() ? std::string("/") : clean;
}

// QDir::homePath: $HOME cleaned, "/" when it is empty.
std::optional<std::string> homePath()
{
    const char *home = std::getenv("HOME");
    if (!home || !*home)
        return std::string("/");
    if (!isUtf8(home))
        return std::nullopt;
    // A relative $HOME gives nothing here, since only absolute paths are cleaned.
    return cleanAbsolutePath(home);
}

// Refuses a path that would leave no room for the ending zero, which the memset supplies. With the
// 108 bytes of sun_path on Linux, 107 characters fit and 108 do not.
bool fillAddress(const std::string &path, sockaddr_un *address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.data(), path.size());
    return true;
}

// Never negative, because poll() takes a negative timeout as waiting without end. Parts of a
// millisecond are cut off, so 0 can come slightly before the deadline.
int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Ignores ASCII case in text only, so scheme must be given in lower case. The text must be longer
// than the scheme: "https:" alone does not match.
bool hasScheme(std::string_view text, std::string_view scheme)
{
    if (text.size() <= scheme.size())
        return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLetterOrDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A host as QUrl's strict mode takes it, for plain names and dotted IPv4 addresses.
Verdict hostVerdict(std::string_view host)
{
    if (host.empty())
        return Verdict::Yes;
    if (host.size() > 253)
        return Verdict::InDoubt;
    // Stays true while the host holds only digits and dots; such a host must then pass as a dotted
    // IPv4 address below.
    bool numeric = true;
    for (const char c : host) {
        if (!isLetterOrDigit(c) && c != '-' && c != '.' && c != '_')
            return Verdict::No;
        numeric = numeric && (isDigit(c) || c == '.');
    }
    size_t at = 0;
    int labels = 0;
    while (at <= host.size()) {
        size_t end = host.find('.', at);
        if (end == std::string_view::npos)
            end = host.size();
        const std::string_view label = host.substr(at, end - at);
        at = end + 1;
        if (label.empty()) {
            if (end == host.size() && labels > 0)
                break; // a final dot
            return Verdict::No;
        }
        ++labels;
        if (label.size() > 63 || label.front() == '-' || label.back() == '-')
            return Verdict::No;
        if (label.size() >= 4 && hasScheme(label, "xn--"))
            return Verdict::InDoubt; // IDNA's own rules
        // The length is tested first, so atoi sees three digits at most. 255 passes and 256 is in
        // doubt.
        if (numeric && (label.size() > 3 || std::atoi(std::string(label).c_str()) > 255))
            return Verdict::InDoubt;
    }
    if (numeric && (labels != 4 || host.back() == '.'))
        return Verdict::InDoubt; // numbers that are no dotted IPv4 address
    return Verdict::Yes;
}

// QUrl(text, QUrl::StrictMode).isValid() of ASCII text that starts with its scheme.
Verdict urlVerdict(std::string_view url)
{
    // The caller has already refused control bytes. A "%" needs two hex digits after it inside the
    // text, so a final "%4" is refused.
    for (size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ' ' || std::strchr("\"<>\\^`{|}", c))
            return Verdict::No;
        if (c == '%' && !(i + 2 < url.size() && isHexDigit(url[i + 1]) && isHexDigit(url[i + 2])))
            return Verdict::No;
    }
    const std::string_view rest = url.substr(url.find(':') + 1);
    // Without "//" there is no host or port to check.
    if (rest.substr(0, 2) != "//")
        return Verdict::Yes;
    // The authority runs to the first "/", "?" or "#", or to the end. For "//host:443/a" it is
    // "host:443", with the port after the colon at 4. When none of the three is found the count is
    // still huge, and substr cuts it to the text.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (authority.find_first_of("@[]%") != std::string_view::npos)
        return Verdict::InDoubt; // user information, IP literals, encoded hosts
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // The limit of nine digits also keeps atol within its range. An empty port, as in "host:",
        // is let through below.
        if (port.size() > 9)
            return Verdict::InDoubt;
        for (const char c : port) {
            if (!isDigit(c))
                return Verdict::No;
        }
        if (!port.empty() && std::atol(std::string(port).c_str()) > 65535)
            return Verdict::No;
    }
    return hostVerdict(authority.substr(0, colon));
}

}

// The tests run from cheap to costly, and the later ones rely on the earlier: urlVerdict gets only
// ASCII text without control bytes that starts with a known scheme. The size is counted in bytes,
// so 4096 pass and 4097 do not.
Verdict messageVerdict(std::string_view message)
{
    if (message.empty() || message.size() > size_t(kMaxMessageBytes))
        return Verdict::No;
    bool ascii = true;
    for (const char c : message) {
        const auto byte = uint8_t(c);
        // This also keeps "\n" out of the message, which handOver uses to mark its end.
        if (byte < 0x20 || byte == 0x7f)
            return Verdict::No;
        ascii = ascii && byte < 0x80;
    }
    if (!ascii) {
        // Text beyond ASCII: it must be UTF-8 without the C1 control characters.
        for (size_t at = 0; at < message.size();) {
            const long c = nextCodePoint(message, &at);
            if (c < 0 || (c >= 0x80 && c <= 0x9f))
                return Verdict::No;
        }
    }
    if (message == kShowMessage)
        return Verdict::Yes;
    if (!hasScheme(message, "tutorella:") && !hasScheme(message, "https:"))
        return Verdict::No;
    return ascii ? urlVerdict(message) : Verdict::InDoubt;
}

Verdict linkArgumentVerdict(std::string_view argument)
{
    // "show" typed as an argument is no link, though it is a valid message on the socket.
    return argument == kShowMessage ? Verdict::No : messageVerdict(argument);
}

// Compares the whole argument, so "--screenshot=x" does not make linkOf skip the one after it.
bool takesValue(std::string_view argument)
{
    return argument == "--screenshot" || argument == "--screenshot-delay" || argument == "--main-server"
        || argument == "--content-server";
}

// The empty string and nothing mean different things to the caller: the first leads to "show"
// being sent, the second stops the hand-off.
std::optional<std::string> linkOf(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (takesValue(argument)) {
            // Skips the value, so a link given as an option's value is not taken for this start's
            // link. For an option in last place i reaches argc and the loop ends.
            ++i;
            continue;
        }
        switch (linkArgumentVerdict(argument)) {
        case Verdict::Yes:
            return std::string(argument);
        case Verdict::InDoubt:
            // Stops even if a clear link follows, because the doubtful argument may be the one
            // that counts.
            return std::nullopt;
        case Verdict::No:
            break;
        }
    }
    return std::string();
}

std::optional<std::string> dataRootPath(const char *dataRoot)
{
    const std::string_view given = dataRoot ? dataRoot : "";
    if (!isUtf8(given))
        return std::nullopt;
    const std::string_view root = trimmed(given);
    if (root.empty())
        return homePath();
    if (root.front() == ':')
        return std::nullopt; // a resource path to QDir
    if (root.front() == '/')
        return cleanAbsolutePath(root);
    // A working directory too long for this buffer makes getcwd fail, which counts as doubt. From
    // "/home/u" a root of "data" becomes "/home/u/data", and "../x" becomes "/home/x".
    char current[4096];
    if (!::getcwd(current, sizeof current) || !isUtf8(current))
        return std::nullopt;
    return cleanAbsolutePath(std::string(current) + '/' + std::string(root));
}

// The length is the same for every text, so the socket's name does not grow with the data root.
// dataRootPath has cleaned the path by then, so "/data" and "/data/" share a key.
std::string keyOf(std::string_view text)
{
    Sha256 hash;
    hash.add(text);
    return hash.hex().substr(0, 16);
}

std::optional<std::string> socketPathFor(const char *dataRoot)
{
    std::string folder;
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or not private runtime folder is no failure; the cache folder under the home
    // folder is tried instead.
    if (xdg && *xdg && isPrivateFolder(xdg)) {
        folder = xdg;
    } else {
        const std::optional<std::string> home = homePath();
        if (!home)
            return std::nullopt;
        folder = *home + "/.cache/brightpath_utme";
        if (!isPrivateFolder(folder.c_str()))
            return std::nullopt; // no instance can listen there yet; the election makes the folder
    }
    const std::optional<std::string> root = dataRootPath(dataRoot);
    if (!root)
        return std::nullopt;
    std::string socket = folder + "/brightpath_utme-" + keyOf(*root) + ".sock";
    // Filled only to learn whether the path fits. The name adds 38 characters to the folder (17,
    // the 16 of the key and 5), so with 107 usable the folder may have 69.
    sockaddr_un probe;
    if (!fillAddress(socket, &probe))
        return std::nullopt;
    return socket;
}

// lstat does not follow a symbolic link, so a link to a private folder is refused too. The mask
// 077 accepts mode 0700 and refuses 0750.
bool isPrivateFolder(const char *path)
{
    struct stat info
    {
    };
    return ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// *connected is -1 unless the result is Connected; then the caller owns the descriptor and has to
// close it. The other returns close it here.
Reach connectToInstance(const std::string &path, Clock::time_point deadline, int *connected)
{
    *connected = -1;
    sockaddr_un address;
    if (!fillAddress(path, &address))
        return Reach::Nobody;
    // Without blocking: a listener whose queue is full (an instance that accepts nothing) would
    // hold a blocking connect for ever. Such a connect is tried again until the deadline.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Reach::Nobody;
    for (;;) {
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            break;
        if (errno == EINTR)
            continue;
        // EAGAIN means the listener's queue is full and is the only error worth another try, 10 ms
        // later. The connect comes before this check, so even a deadline already past allows one
        // try.
        if (errno != EAGAIN || msLeft(deadline) <= 0) {
            // Noted before close(), which may change errno.
            const bool full = errno == EAGAIN;
            ::close(fd);
            return full ? Reach::Silent : Reach::Nobody;
        }
        ::usleep(10000);
    }
    // The folder is private already; the peer's user is checked as well, so that a link never
    // goes to a process of someone else.
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        return Reach::Nobody;
    }
    *connected = fd;
    return Reach::Connected;
}

// Leaves fd open in every case; the caller closes it. Sending and waiting use up the same
// deadline.
Answer handOver(int fd, std::string_view message, Clock::time_point deadline)
{
    std::string frame(message);
    frame += '\n';
    size_t sent = 0;
    while (sent < frame.size()) {
        // A send may take only part of the frame, so sent marks where to go on. MSG_NOSIGNAL turns
        // a peer that has gone into an error, where SIGPIPE would otherwise end the process.
        const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                return Answer::Closed;
            pollfd writable { fd, POLLOUT, 0 };
            // A poll that fails or returns early, for instance on a signal, ends the wait only
            // when the time is up as well.
            if (::poll(&writable, 1, msLeft(deadline)) <= 0 && msLeft(deadline) <= 0)
                return Answer::Silent;
            continue;
        }
        sent += size_t(n);
    }
    std::string answer;
    // The reply may come in pieces, such as "o" and then "k\n", so reading goes on until there is
    // enough to compare.
    while (answer.size() < kAck.size()) {
        pollfd waiting { fd, POLLIN, 0 };
        // With no time left this still looks once, so a reply that has already arrived counts.
        const int ready = ::poll(&waiting, 1, msLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return Answer::Silent;
        char buffer[16];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero is the end of the stream: the peer closed before a full acknowledgement came.
        if (n <= 0)
            return Answer::Closed;
        answer.append(buffer, size_t(n));
    }
    // Only the first three bytes count: "ok\n" with more behind it is accepted, and any other
    // start is treated like a closed connection.
    return answer.compare(0, kAck.size(), kAck) == 0 ? Answer::Acknowledged : Answer::Closed;
}

Outcome handToRunningInstance(int argc, char **argv)
{
    const std::optional<std::string> link = linkOf(argc, argv);
    if (!link)
        return Outcome::NotHanded;
    const std::optional<std::string> socket = socketPathFor(std::getenv("BP_DATA_ROOT"));
    if (!socket)
        return Outcome::NotHanded;
    // The whole hand-off, connection included, fits the silence limit.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kSilenceLimitMs);
    int fd = -1;
    switch (connectToInstance(*socket, deadline, &fd)) {
    case Reach::Connected:
        break;
    case Reach::Silent:
        // A listener exists but takes no connection, which is kept apart from nobody being there.
        return Outcome::Unanswered;
    case Reach::Nobody:
        return Outcome::NotHanded;
    }
    // If connecting took 3200 of the 5000 ms, 1800 are left here. The view points into link, which
    // lives until this function returns.
    const Answer answer = handOver(fd, link->empty() ? kShowMessage : std::string_view(*link), deadline);
    ::close(fd);
    switch (answer) {
    case Answer::Acknowledged:
        return Outcome::HandedOver;
    case Answer::Silent:
        return Outcome::Unanswered;
    case Answer::Closed:
        break; // the instance is going away: the election settles it
    }
    return Outcome::NotHanded;
}

}
