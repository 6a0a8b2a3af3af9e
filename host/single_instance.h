#pragma once

#include "handoff.h"

#include <QByteArray>
#include <QString>

// One running instance per user and data root. The instance holds an advisory lock on a file in
// the user's private runtime folder for its whole life (the system drops it when the process
// dies, however it dies) and listens on a user-only local socket beside it. A later start that
// cannot take the lock hands its link (or "show") to the socket and ends once the instance
// acknowledges it.
//
// Protocol on the socket: the client writes one message, UTF-8, at most kMaxMessageBytes bytes,
// ended by "\n"; the instance answers "ok\n" once it has taken the message, or closes the
// connection without an answer when it drops it. The program tries HandOff first, which follows
// these rules without Qt.
namespace SingleInstance {

inline constexpr int kMaxMessageBytes = HandOff::kMaxMessageBytes;
inline constexpr int kSilenceLimitMs = HandOff::kSilenceLimitMs;
inline const QByteArray kShowMessage = QByteArrayLiteral("show");
inline const QByteArray kAck = QByteArrayLiteral("ok\n");

struct Paths
{
    QByteArray socket; // local file name of the socket
    QByteArray lock;   // the instance lock
};

// The socket and lock of this user and data root (BP_DATA_ROOT, else the home folder), in
// $XDG_RUNTIME_DIR, else in the private folder "brightpath_utme" of the user's ~/.cache. False with
// a reason when no private folder can be had.
bool pathsFor(const QByteArray &dataRoot, Paths *paths, QString *error);

enum class Outcome {
    HandedOver,     // a running instance took the message: this start ends with 0
    BecameInstance, // this process is the instance: lockFd and listenFd are set
    Failed,         // no instance answered in time, or the socket cannot be made: end with 1
};

struct Election
{
    Outcome outcome = Outcome::Failed;
    int lockFd = -1;
    int listenFd = -1; // a listening socket; connections wait in its backlog until served
    QString error;
};

// Takes the lock and the socket, or hands the message to the instance that holds them. A dead
// instance's socket is replaced. An instance that does not acknowledge within silenceMs fails the
// election.
Election elect(const Paths &paths, const QByteArray &message, int silenceMs = kSilenceLimitMs);

// The instance's clean-up: removes the socket file, then gives up the lock.
void release(const Paths &paths, Election &election);

// Whether a message from the socket is one the instance takes: valid UTF-8 without control
// characters, at most kMaxMessageBytes bytes, and either "show" or a "tutorella:" or "https:" link.
bool isAcceptableMessage(const QByteArray &message);

// Whether an argument is a link this start hands over: a "tutorella:" or "https:" link (scheme in
// any letter case) that is an acceptable message.
bool isLinkArgument(const QByteArray &argument);

// This start's link: the first link argument that is no option's value (HandOff::takesValue);
// empty for none.
QByteArray linkOf(int argc, char **argv);

}
