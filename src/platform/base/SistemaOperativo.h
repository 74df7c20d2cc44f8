#pragma once
// Facts of the operating system behind one interface, so that tests can replace them.

#include <QString>

class TSistemaOperativo {
public:
    virtual ~TSistemaOperativo() = default;

    // The account name of the user running the program, from the account database (never
    // from environment variables, which anyone can set).
    virtual QString NombreUsuario() const = 0;
    virtual QString NombreEquipo() const = 0;
    // First IPv4 address of a running, non-loopback interface; "127.0.0.1" when none.
    virtual QString DireccionIP() const = 0;
    // MAC address of the first real interface (fixed order: by interface index), twelve
    // upper-case hex digits without separators; "000000000000" when none.
    virtual QString DireccionMAC() const = 0;
    // Logical dots per inch of the primary screen; 96 when there is no screen.
    virtual int PPIPantalla() const = 0;

    // The instance in use (the real system unless a test set another).
    static TSistemaOperativo& Actual();
    // Replaces the instance in use; nullptr restores the real system. Does not take ownership.
    static void Establecer(TSistemaOperativo* sistema);
};
