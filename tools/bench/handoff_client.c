/* The least a later start must do to hand a link over: connect to the instance's socket, send the
 * link, wait for "ok". The host's hand-off is measured against this.
 *   handoff_client <socket> <link>      exit 0 once acknowledged */
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    struct sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, (struct sockaddr *)&address, sizeof address) != 0)
        return 1;
    char frame[4200];
    const int length = snprintf(frame, sizeof frame, "%s\n", argv[2]);
    if (write(fd, frame, (size_t)length) != length)
        return 1;
    char answer[3];
    size_t got = 0;
    while (got < 3) {
        const ssize_t n = read(fd, answer + got, 3 - got);
        if (n <= 0)
            return 1;
        got += (size_t)n;
    }
    close(fd);
    return memcmp(answer, "ok\n", 3) == 0 ? 0 : 1;
}
