#pragma once
// The log-in window and its place in the central data module's log-in: the module asks for the
// user code and then for the password through the message sink; while the log-in runs, those
// two questions are answered by one window that asks for both. A private session file (named by
// the environment variable TARVELO_ARCHIVO_SESION, readable by its owner only, removed once
// read) answers them instead: that is how a restarted program or an automated run passes the
// session without a password on any command line.

#include "platform/base/MessageSink.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class TModuloDatos;

// The log-in window: user code and password.
class TfKMUVACCE : public QDialog
{
    Q_OBJECT
public:
    explicit TfKMUVACCE(QWidget* parent = nullptr);
    QLineEdit* EditUsuario;
    QLineEdit* EditClave;
    // Whether the user of a code has a password; the password box is enabled only then.
    std::function<bool(const QString& Codigo)> UsuarioConClave;
    void AjustarClave();
};

struct TCredenciales {
    QString Usuario;
    QString Clave;
};

// Reads a session file ("Usuario=", "Clave=" lines) and removes it. False (and nothing read)
// when the file is missing or others than its owner may read it.
bool LeerArchivoSesion(const QString& Ruta, TCredenciales& Credenciales);
// Writes a session file readable by its owner only.
bool EscribirArchivoSesion(const QString& Ruta, const TCredenciales& Credenciales);
// The environment variable that names the session file.
inline constexpr const char* kVariableArchivoSesion = "TARVELO_ARCHIVO_SESION";

// Answers the log-in questions of the data module; every other message goes to the sink that
// was in place.
class TSinkAcceso : public TMessageSink
{
public:
    using TPedirCredenciales = std::function<bool(TCredenciales&)>;
    TSinkAcceso(TMessageSink* Anterior, TPedirCredenciales Pedir);
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                 bool masked) override;

private:
    TMessageSink* m_anterior;
    TPedirCredenciales m_pedir;
    QString m_clave;
    bool m_pedida = false;
};

// Runs the data module's log-in (AccesoAutorizado) with the log-in window, or the session file
// when the environment names one. `Pedir` replaces the window (tests); the user code offered
// is the one the module proposes, or the only user of a new installation.
bool EjecutarAccesoUsuario(TModuloDatos& Modulo, QString& CodUsuario,
                           TSinkAcceso::TPedirCredenciales Pedir = {});
