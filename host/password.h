// The database password for the host's calls: never taken from the command line, where
// every user of the machine could read it.
#ifndef QV_HOST_PASSWORD_H
#define QV_HOST_PASSWORD_H

#include <string>

// The value of QV_PASSWORD when it is set; otherwise a line read from the terminal
// without echo (or from standard input when that is not a terminal).
std::string ReadPassword();

#endif
