/*
 * Maintains one web account per window and generates its access key. The opener leaves a user code
 * in a static member before building the window; the constructor narrows the table to that code
 * and starts a new row when there is none. Generated keys go into the row being edited and reach
 * the database with the normal save. Printing opens the listing window of TfGENELDWE with the
 * account's code at both ends of its range.
 */
#include "core/dialogs/masters/TfGENEWUSR.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/TfGENELDWE.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <openssl/rand.h>

#include <QGridLayout>
#include <stdexcept>

// Shared by all instances and read only in the constructor: it must be set before the window is
// created, and a later change does not move an open window.
QString TfGENEWUSR::CodigoUsuarioWebSeleccionado;

namespace
{
const QString kCodigo = QStringLiteral("CodigoUsuarioWeb");
const QString kClave = QStringLiteral("ClaveAccesoWeb");
constexpr int kDigitosClave = 10;
} // namespace

// The table name is matched whatever its case: "cliente" and "125" give "CL125". An unknown table
// gives an empty text and not the bare code, so the caller can tell that there is no web user for
// it.
QString CodigoUsuarioWebDe(const QString& NombreTabla, const QString& Codigo)
{
    static const QHash<QString, QString> prefijos = {{QStringLiteral("CLIENTE"), QStringLiteral("CL")},
                                                     {QStringLiteral("AGENTE"), QStringLiteral("AG")},
                                                     {QStringLiteral("RESPCTA"), QStringLiteral("RE")}};
    const QString prefijo = prefijos.value(NombreTabla.toUpper());
    return prefijo.isEmpty() ? QString() : prefijo + Codigo;
}

// The values 0 to 249 hold each final digit 25 times: a byte of 137 adds '7', 249 adds '9' and 253
// adds nothing. The outer loop asks for more bytes in case too many of one block were dropped.
QString GenerarClaveAccesoWeb()
{
    QString clave;
    while (clave.size() < kDigitosClave) {
        unsigned char bytes[32];
        // Any result but 1 means that the buffer cannot be used, so no key is built from it; the
        // caller must be ready for the exception.
        if (RAND_bytes(bytes, int(sizeof bytes)) != 1)
            throw std::runtime_error("No es posible obtener números aleatorios del sistema");
        // Bytes of 250 and above are dropped so that every digit is equally likely.
        for (unsigned char b : bytes)
            if (b < 250 && clave.size() < kDigitosClave)
                clave += QLatin1Char(char('0' + b % 10));
    }
    return clave;
}

TfGENEWUSR::TfGENEWUSR(QWidget* parent)
    : TfMaestroGeneral(QStringLiteral("TfGENEWUSR"), QStringLiteral("Maestro de Usuarios Web"),
                     QStringLiteral("WEBUSER"), kCodigo, parent)
{
    resize(437, 293);
    EditCodigoUsuarioWeb = Edit(QStringLiteral("EditCodigoUsuarioWeb"), kCodigo,
                                QStringLiteral("Código Usuario Web"));
    EditClaveAcceso =
        Edit(QStringLiteral("EditClaveAcceso"), kClave, QStringLiteral("Clave Acceso"));
    pbGenerarClaveAcceso = new TSpeedButton(Cuerpo());
    pbGenerarClaveAcceso->SetName(QStringLiteral("pbGenerarClaveAcceso"));
    pbGenerarClaveAcceso->setText(QStringLiteral("Generar Clave de Acceso"));
    connect(pbGenerarClaveAcceso, &QToolButton::clicked, this,
            [this] { pbGenerarClaveAccesoClick(); });
    auto* rejilla = qobject_cast<QGridLayout*>(Cuerpo()->layout());
    // Must stay right after the key's box is created: the last row of the grid is then the key's
    // own. Moved below the next Edit or Combo, the button would land beside another field.
    rejilla->addWidget(pbGenerarClaveAcceso, rejilla->rowCount() - 1, 2);
    EditCategoria = Combo(QStringLiteral("EditCategoria"), QStringLiteral("Categoria"),
                          QStringLiteral("Categoría"),
                          {QStringLiteral("Administrador"), QStringLiteral("Normal")}, true);
    EditCodigoUsuarioWebAlt = Edit(QStringLiteral("EditCodigoUsuarioWebAlt"),
                                   QStringLiteral("CodigoUsuarioWebAlt"),
                                   QStringLiteral("Código Alternativo"));
    EditNumeroReintentos = Edit(QStringLiteral("EditNumeroReintentos"),
                                QStringLiteral("NumeroReintentos"), QStringLiteral("N.Reintentos"));
    EditConfiguracion = Memo(QStringLiteral("EditConfiguracion"), QStringLiteral("Configuracion"),
                             QStringLiteral("Configuración"));
    pbImprimir_Documento = new TSpeedButton(PanelControl);
    pbImprimir_Documento->SetName(QStringLiteral("pbImprimir_Documento"));
    pbImprimir_Documento->setToolTip(
        QStringLiteral("Imprimir el Documento Confidencial del Usuario Web"));
    pbImprimir_Documento->setText(QStringLiteral("Imprimir"));
    FijarAlign(pbImprimir_Documento, alRight);
    connect(pbImprimir_Documento, &QToolButton::clicked, this,
            [this] { pbImprimir_DocumentoClick(); });
    FijarEditClave(EditCodigoUsuarioWeb);

    // Only administrators and configurators read the key; the others see it masked (after the
    // warning that the check itself gives).
    if (!ModuloDatos || !ModuloDatos->EsUsuarioConfigurador(CodigoUsuarioActivo))
        EditClaveAcceso->setEchoMode(QLineEdit::Password);

    Iniciar();
    if (!Table1->Active())
        return;
    // Both ends of the range are the same code, so the window shows that account alone. With an
    // empty code nothing is added below, and the window opens without a new row.
    Table1->SetRange({CodigoUsuarioWebSeleccionado}, {CodigoUsuarioWebSeleccionado});
    if (Table1->IsEmpty() && !CodigoUsuarioWebSeleccionado.isEmpty()) {
        // AgregarClick puts the table into insertion first; only then is there a new row to
        // receive the code.
        AgregarClick();
        Table1->FieldByName(kCodigo)->SetValue(CodigoUsuarioWebSeleccionado);
    }
}

QVariantMap TfGENEWUSR::ValoresNuevaFila() const
{
    return {{QStringLiteral("Categoria"), QStringLiteral("Normal")}};
}

TSecretosDuplicacion TfGENEWUSR::Secretos() const
{
    TSecretosDuplicacion secretos;
    // Names the key as the field to be withheld when an account is duplicated; the new account
    // needs a key of its own.
    secretos.Campos = {kClave};
    return secretos;
}

bool TfGENEWUSR::ComprobarFila()
{
    // An account without an alternative code takes its main code as the alternative. This check
    // only completes the row: it returns true in every case and so never stops a save.
    TField* alternativo = Table1->FieldByName(QStringLiteral("CodigoUsuarioWebAlt"));
    if (alternativo->AsString().isEmpty())
        alternativo->SetValue(Table1->FieldByName(kCodigo)->Value());
    // A duplicated account starts as "Normal" like any other new one.
    if (Table1->State() == dsInsert && Table1->FieldByName(QStringLiteral("Categoria"))->IsNull())
        Table1->FieldByName(QStringLiteral("Categoria"))->SetValue(QStringLiteral("Normal"));
    return true;
}

void TfGENEWUSR::pbGenerarClaveAccesoClick(QObject*)
{
    if (!Table1->Active())
        return;
    QString clave;
    try {
        // The key is drawn before the table is touched: if the generator fails, the warning is
        // shown and the row is neither changed nor put into edition.
        clave = GenerarClaveAccesoWeb();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return;
    }
    // From consultation the row is put into edition here, unless there is no row. During an
    // insertion or edition the key goes into the edit under way, and in each case the user still
    // has to save it.
    if (Estado() == TEstadoMaestro::Consulta) {
        if (Table1->IsEmpty())
            return;
        Table1->Edit();
    }
    Table1->FieldByName(kClave)->SetValue(clave);
}

void TfGENEWUSR::pbImprimir_DocumentoClick(QObject*)
{
    if (!ModuloDatos || !Table1->Active() || Table1->IsEmpty())
        return;
    const QString titulo = QStringLiteral("Listado de Documento Confidencial de Usuario Web");
    // The right is asked for under the listing's title, the same text its window uses, so both
    // texts must change together.
    if (!ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, titulo))
        return;
    TfGENELDWE listado;
    const QString codigo = Table1->FieldByName(kCodigo)->AsString();
    // One code at both ends limits the document to this account. The listing reads the stored row
    // of WEBUSER, so a new key appears in it only after being saved.
    listado.DesdeUsuarioWeb->SetText(codigo);
    listado.HastaUsuarioWeb->SetText(codigo);
    listado.ShowModal();
}
