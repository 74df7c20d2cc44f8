#pragma once
// Facts of the operating system behind one interface, so that tests can replace them.

#include <QList>
#include <QString>
#include <QStringList>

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

    // What the choice of address needs to know of a network interface.
    struct TInterfazRed {
        int indice = 0;
        bool activa = false;     // up and running
        bool bucleLocal = false; // loopback
        QString direccionFisica; // as the system gives it, e.g. "aa:bb:cc:dd:ee:ff"
        QStringList direccionesIPv4;
    };
    // The choices of DireccionIP and DireccionMAC over a list of interfaces (any order).
    static QString ElegirDireccionIP(QList<TInterfazRed> interfaces);
    static QString ElegirDireccionMAC(QList<TInterfazRed> interfaces);
};

// The running system.
class TSistemaOperativoReal : public TSistemaOperativo {
public:
    QString NombreUsuario() const override;
    QString NombreEquipo() const override;
    QString DireccionIP() const override;
    QString DireccionMAC() const override;
    int PPIPantalla() const override;

    static QList<TInterfazRed> Interfaces();
};

// A folder of Base that only this user can use: Base/<Prefijo><user id>, created when missing,
// mode 0700. A folder that someone else prepared (theirs, or a link to elsewhere) is never
// used: empty text then, and when it cannot be created.
QString CarpetaPrivadaUsuario(const QString& Base, const QString& Prefijo);

// Writes a file that only this user can read, under its name only once complete: the bytes go
// to a new file beside it created with mode 0600 (never readable by others, not even for a
// moment), which then replaces the named file in one step. False when it cannot be written.
bool GuardarArchivoPrivado(const QString& Ruta, const QByteArray& Contenido);

// Creates a file that only this user can read, complete or not at all, and only when no file of
// that name exists (two programs creating it at once: one of them creates it, the other is told
// it exists).
enum class TCreacionPrivada { Creado, YaExistia, Fallo };
TCreacionPrivada CrearArchivoPrivadoNuevo(const QString& Ruta, const QByteArray& Contenido);

// Makes a folder of this user private: created when missing, mode 0700, and its files (not its
// subfolders' files) readable and writable by this user alone. A folder or file of another
// user, or a link, is left as it is. False when something could not be made private.
bool HacerCarpetaPrivada(const QString& Carpeta);
// Takes away the access of others to one file of this user (mode 0600 for a plain file).
bool HacerArchivoPrivado(const QString& Ruta);
