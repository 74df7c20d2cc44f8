/*
 * Runs the data module's log-in with a code and password obtained together. EjecutarAccesoUsuario
 * puts a TSinkAcceso in place of the current message sink, calls AccesoAutorizado and puts the old
 * sink back. The question for the user makes the sink fetch both values, from the session file,
 * from Pedir or from the TfKMUVACCE window; it returns the code and holds the password until the
 * module asks for it. Whether the pair is right is decided by the module: nothing here compares
 * passwords.
 */
#include "core/shell/mainwindow/AccesoUsuario.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDevice>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace
{
// TSinkAcceso::Show recognises the two questions by comparing these whole texts, accent and colon
// included. A question worded differently goes to the previous sink.
const QString kPreguntaUsuario = QStringLiteral("Introduzca el Código de Usuario:");
const QString kPreguntaClave = QStringLiteral("Introduzca la Clave de Acceso:");
} // namespace

TfKMUVACCE::TfKMUVACCE(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fKMUVACCE"));
    setWindowTitle(QStringLiteral("Acceso a Tarvelo"));
    EditUsuario = new QLineEdit(this);
    EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
    EditClave = new QLineEdit(this);
    EditClave->setObjectName(QStringLiteral("EditClave"));
    EditClave->setEchoMode(QLineEdit::Password);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Usuario:"), EditUsuario);
    campos->addRow(QStringLiteral("&Clave de Acceso:"), EditClave);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
    botones->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("pbAceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    botones->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("pbCancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(botones);
    // This runs on every change of the user box, by typing or by setText, so UsuarioConClave, when
    // set, is called at each keystroke.
    connect(EditUsuario, &QLineEdit::textChanged, this, [this] { AjustarClave(); });
}

// While no UsuarioConClave function is set, every code counts as having a password and the box
// stays enabled.
void TfKMUVACCE::AjustarClave()
{
    // A user without password is asked for none: the box takes nothing that would seem to be
    // checked.
    const bool conClave = !UsuarioConClave || UsuarioConClave(EditUsuario->text().trimmed());
    if (!conClave)
        EditClave->clear();
    EditClave->setEnabled(conClave);
    EditClave->setPlaceholderText(conClave ? QString() : QStringLiteral("(sin clave de acceso)"));
}

bool LeerArchivoSesion(const QString& Ruta, TCredenciales& Credenciales)
{
    QFile archivo(Ruta);
    if (Ruta.isEmpty() || !archivo.exists())
        return false;
    // A file others may read could hold someone else's session: it is refused and left alone.
    const QFileDevice::Permissions ajenos = QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (archivo.permissions() & ajenos)
        return false;
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    const QStringList lineas =
        QString::fromUtf8(archivo.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    archivo.close();
    // The file is removed before its lines are looked at, so it serves one log-in whatever it
    // contains.
    archivo.remove();
    TCredenciales leidas;
    // The numbers 8 and 6 are the lengths of the prefixes. The code is trimmed but the password is
    // kept exactly as written: "Usuario= A1 " gives "A1", while "Clave= x" gives " x". Other lines
    // are skipped, and of repeated ones the last counts.
    for (const QString& linea : lineas) {
        if (linea.startsWith(QLatin1String("Usuario=")))
            leidas.Usuario = linea.mid(8).trimmed();
        else if (linea.startsWith(QLatin1String("Clave=")))
            leidas.Clave = linea.mid(6);
    }
    // Credenciales is assigned only here, so every earlier false return leaves the caller's value
    // untouched.
    Credenciales = leidas;
    return true;
}

bool EscribirArchivoSesion(const QString& Ruta, const TCredenciales& Credenciales)
{
    QFile archivo(Ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The permissions are narrowed before the text is written. LeerArchivoSesion also depends on
    // them, as it refuses a file with any group or other read or write bit.
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray texto = (QStringLiteral("Usuario=") + Credenciales.Usuario +
                              QStringLiteral("\nClave=") + Credenciales.Clave + QLatin1Char('\n'))
                                 .toUtf8();
    return archivo.write(texto) == texto.size();
}

TSinkAcceso::TSinkAcceso(TMessageSink* Anterior, TPedirCredenciales Pedir)
    : m_anterior(Anterior)
    , m_pedir(std::move(Pedir))
{
}

QString TSinkAcceso::Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                          bool masked)
{
    // The user question fetches both values and sets m_pedida; the password question that follows
    // takes m_clave and resets the flag. A password question with no user question before it, or a
    // second one in a row, therefore goes to the previous sink.
    if (kind == QLatin1String("P") && text == kPreguntaUsuario) {
        TCredenciales c{defaultAnswer, {}};
        // Cancelling returns an empty code and stores no password.
        if (!m_pedir || !m_pedir(c))
            return {};
        m_clave = c.Clave;
        m_pedida = true;
        return c.Usuario;
    }
    if (kind == QLatin1String("P") && text == kPreguntaClave && m_pedida) {
        // The password is handed over once and not kept.
        const QString clave = m_clave;
        m_clave.clear();
        m_pedida = false;
        return clave;
    }
    return m_anterior ? m_anterior->Show(kind, text, defaultAnswer, masked) : defaultAnswer;
}

namespace
{

// Whether the user of that code has a password (an unknown code is asked for one, so that
// the window tells nothing about which codes exist).
bool UsuarioConClave(const QString& Codigo)
{
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral->Connected())
        return true;
    const TSqlResult r = fGENEINIC->DatabaseGeneral->Conexion().Execute(
        QStringLiteral("SELECT ClaveAcceso FROM USUARIO WHERE Codigo = ?"), {Codigo});
    // Only a row found with an empty ClaveAcceso gives false. A failed query counts as having a
    // password, just as an unknown code does.
    return !r.ok || r.rows.isEmpty() || !r.rows[0].value(0).toString().isEmpty();
}

// The window: the code the module proposes (or the only user there is) and the password.
bool PedirConVentana(TCredenciales& c)
{
    TfKMUVACCE ventana(EntornoVentanas().VentanaPrincipal.data());
    // On the left is the window's member, on the right the function above. It is set before
    // setText, whose change signal already calls AjustarClave.
    ventana.UsuarioConClave = UsuarioConClave;
    ventana.EditUsuario->setText(c.Usuario);
    // Needed when c.Usuario is empty: setText then changes nothing and sends no signal.
    ventana.AjustarClave();
    if (!c.Usuario.isEmpty() && ventana.EditClave->isEnabled())
        ventana.EditClave->setFocus();
    if (ventana.exec() != QDialog::Accepted)
        return false;
    c.Usuario = ventana.EditUsuario->text().trimmed();
    c.Clave = ventana.EditClave->text();
    return true;
}

// A new installation has one user, its first administrator: that code is offered.
QString UsuarioUnico(TModuloDatos& Modulo)
{
    const QString r = Modulo.EjecutarSentenciaSQL(QStringLiteral("SELECT Codigo FROM USUARIO"),
                                                  QStringLiteral("DatabaseGeneral"),
                                                  QStringLiteral("Silenciosa"));
    // Trimming drops a final line break, so one that remains means several users: "A1\r\n" gives
    // "A1", while "A1\r\nB2" gives an empty result, as does an error text.
    const QString texto = r.trimmed();
    if (texto.isEmpty() || texto.startsWith(QLatin1String("Error")) ||
        texto.contains(QLatin1Char('\n')))
        return {};
    return texto;
}

} // namespace

bool EjecutarAccesoUsuario(TModuloDatos& Modulo, QString& CodUsuario,
                           TSinkAcceso::TPedirCredenciales Pedir)
{
    const QString unico = UsuarioUnico(Modulo);
    TCredenciales sesion;
    const bool conSesion = LeerArchivoSesion(qEnvironmentVariable(kVariableArchivoSesion), sesion);
    // The lambda refers to local variables, which is possible because the sink using it lives only
    // inside this function. The session file goes first and opens no window; otherwise a sole
    // user's code replaces the one the module proposed.
    TSinkAcceso::TPedirCredenciales pedir = [&](TCredenciales& c) {
        if (conSesion) {
            c = sesion;
            return true;
        }
        if (!unico.isEmpty())
            c.Usuario = unico;
        return Pedir ? Pedir(c) : PedirConVentana(c);
    };
    auto& mensajeria = TMensajeria::Instance();
    TMessageSink* anterior = mensajeria.Sink();
    TSinkAcceso sink(anterior, pedir);
    mensajeria.SetSink(&sink);
    bool correcto = false;
    try {
        correcto = Modulo.AccesoAutorizado(CodUsuario);
    } catch (...) {
        // The sink is a local object, so the previous one must be back before leaving by an
        // exception too, or TMensajeria would keep a pointer to a destroyed sink.
        mensajeria.SetSink(anterior);
        throw;
    }
    mensajeria.SetSink(anterior);
    sesion.Clave.clear();
    return correcto;
}
