#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The program's first step, without Qt: hands this start's link (or "show") to the running
// instance of this user and data root, so that such a start loads no Qt library at all. It
// follows the rules of SingleInstance (the socket's folder and name, the links it hands over, the
// protocol) to the byte; where it cannot be sure of the same answer it decides nothing and the
// program goes on to SingleInstance's election, which then settles the start.
//
// The socket transport (private folder, peer check, message and acknowledgement) is also the one
// the election uses.
namespace HandOff {

inline constexpr int kMaxMessageBytes = 4096;
inline constexpr int kSilenceLimitMs = 5000;
inline constexpr std::string_view kShowMessage = "show";
inline constexpr std::string_view kAck = "ok\n";

enum class Verdict { Yes, No, InDoubt };

// SingleInstance::isAcceptableMessage, decided without Qt; InDoubt where that takes Qt's URL or
// Unicode rules (text beyond ASCII, unusual hosts).
Verdict messageVerdict(std::string_view message);
// SingleInstance::isLinkArgument, likewise.
Verdict linkArgumentVerdict(std::string_view argument);

// Options whose next argument is their value (the host's own and the application's).
bool takesValue(std::string_view argument);

// This start's link: the first link argument that is no option's value; "" for none; nothing
// when an argument before it is in doubt.
std::optional<std::string> linkOf(int argc, char **argv);

// The data root's path as SingleInstance keys it (BP_DATA_ROOT trimmed, made absolute and clean,
// else the home folder); nothing when in doubt (text that is not UTF-8, "..", resource paths).
std::optional<std::string> dataRootPath(const char *dataRoot);

// The first 16 hex digits of the SHA-256 of the text.
std::string keyOf(std::string_view text);

// The instance socket of this user and data root, when an instance can be listening there: the
// private folder exists already and the name fits a socket address. Nothing otherwise, or when in
// doubt.
std::optional<std::string> socketPathFor(const char *dataRoot);

// A folder only this user can enter: ours, a real folder, no access for group or others.
bool isPrivateFolder(const char *path);

enum class Reach {
    Connected, // the fd is connected to a process of this user
    Nobody,    // nobody listens there, or the peer is someone else
    Silent,    // a listener is there but takes no connection until the deadline
};

// Connects to the socket at path by the deadline and checks that this user runs the process at
// its other end. The connected socket does not block.
Reach connectToInstance(const std::string &path, std::chrono::steady_clock::time_point deadline, int *fd);

enum class Answer { Acknowledged, Closed, Silent };

// Sends the message with its "\n" and waits until the deadline for the acknowledgement.
Answer handOver(int fd, std::string_view message, std::chrono::steady_clock::time_point deadline);

enum class Outcome {
    HandedOver, // the instance took this start's message: end with 0
    Unanswered, // the instance did not acknowledge within the silence limit: end with 1
    NotHanded,  // no instance answered, or something is in doubt: go on to the election
};

Outcome handToRunningInstance(int argc, char **argv);

}
