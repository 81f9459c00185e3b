/*
 * Prompts on standard error, keeping standard output for results, and turns terminal echo off just
 * around the one read.
 */
#include "host/password.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <termios.h>
#include <unistd.h>

std::string ReadPassword()
{
    // A variable set but empty still counts, so no prompt follows.
    if (const char* fromEnvironment = std::getenv("QV_PASSWORD"))
        return fromEnvironment;

    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::cerr << "Password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string password;
    // Input that ends at once yields an empty password, not an error.
    std::getline(std::cin, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // With echo off, the typed Enter left the cursor on the prompt's line.
        std::cerr << std::endl;
    }
    return password;
}
