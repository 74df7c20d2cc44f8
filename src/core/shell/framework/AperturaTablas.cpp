#include "core/shell/framework/AperturaTablas.h"
#include "platform/base/SaltoLinea.h"


#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/ADOQuery.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace
{

const QString kAlCrear = QStringLiteral("Al crear la tabla entrando en ");
const QString kAlEntrar = QStringLiteral("Al entrar en ");

QString TextoError(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// "Tabla: CLIENTE(Table1) DataBase: XOQMODELO1" as the incident and the message write it.
QString DescripcionTabla(TXOQTable* tabla)
{
    return QStringLiteral("Tabla: ") + tabla->TableName() + QLatin1Char('(') + tabla->objectName() +
           QLatin1Char(')') + QStringLiteral(" DataBase: ") + tabla->DatabaseName();
}

void RegistrarIncidencia(TfGENEINIC& marco, const QString& texto, TXOQTable* tabla,
                         const QString& prefijo, const QString& operacion, QObject* origen)
{
    const QString descripcion = texto + kCRLF + DescripcionTabla(tabla);
    const QString condiciones =
        prefijo + marco.objectName() + QStringLiteral(" (") + operacion + QLatin1Char(')');
    if (marco.GeneracionIncidenciaAplicacion)
        marco.GeneracionIncidenciaAplicacion(descripcion, condiciones, origen);
    else if (ModuloDatos)
        ModuloDatos->GeneracionIncidenciaAplicacion(descripcion, condiciones, origen);
}

// A window is closed (area windows free themselves when closed). A data module is left alive
// with the table closed: it is still inside its own creation, and whoever created it holds it.
void Desechar(QObject* Sender)
{
    if (auto* ventana = qobject_cast<QWidget*>(Sender))
        ventana->close();
}

// One table of AbrirTablasForm: bound by the general/company rule and opened; a missing table
// is created and opened again (an error of that second opening reaches the caller).
void AbrirTablaDeForm(TfGENEINIC& marco, QObject* Sender, TXOQTable* tabla)
{
    const QString operacion = QStringLiteral("AbrirTablasForm");
    QString texto;
    try {
        tabla->Close();
        tabla->SetDatabaseName(marco.DatabaseNameTabla(tabla->TableName()));
        tabla->Open();
        return;
    } catch (const std::exception& e) {
        texto = TextoError(e);
    }
    if (EsTextoTablaInexistente(texto)) {
        // The failed open left a statement built without the table's index.
        tabla->Close();
        if (CreacionTablaOK(marco, tabla)) {
            tabla->Open();
            return;
        }
        RegistrarIncidencia(marco, texto, tabla, kAlCrear, operacion, Sender);
        Desechar(Sender);
        return;
    }
    // The plain message box: shown even while a process runs silent.
    TMensajeria::Instance().Mostrar(QStringLiteral("I"), QStringLiteral("TRADUCIR: ") + texto +
                                                             QLatin1Char(' ') +
                                                             DescripcionTabla(tabla));
    RegistrarIncidencia(marco, texto, tabla, kAlEntrar, operacion, Sender);
}

// The database name a table gets in AperturaTablaOK; `alternativa` tells "?" + name apart.
void EnlazarTabla(TfGENEINIC& marco, TXOQTable* tabla, bool& alternativa)
{
    if (EsTablaTemporal(tabla->TableName()))
        return;
    const QString nombre = tabla->DatabaseName();
    if (EsTablaBaseDatosGeneral(tabla->TableName())) {
        tabla->SetDatabaseName(marco.DatabaseGeneral->DatabaseName());
    } else if (!nombre.startsWith(QLatin1Char('?'))) {
        tabla->SetDatabaseName(marco.Database->DatabaseName());
    } else {
        marco.ActivarBaseDatosAltEmpresa(-1, nombre.mid(1));
        tabla->SetDatabaseName(marco.DatabaseAlt->DatabaseName());
        alternativa = true;
    }
}

// The platform connection a table is created on: an alternative table's database through
// DatabaseAlt, otherwise the table's own database (general or company by the usual rule when
// the table is not bound yet).
TSqlConnection* ConexionCreacion(TfGENEINIC& marco, TXOQTable* tabla, bool alternativa)
{
    if (alternativa) {
        marco.ActivarBaseDatosAltEmpresa(-1, tabla->DatabaseName().mid(1));
        return &marco.DatabaseAlt->Conexion();
    }
    if (TSqlConnection* propia = tabla->Conexion())
        return propia;
    return EsTablaBaseDatosGeneral(tabla->TableName()) ? &marco.DatabaseGeneral->Conexion()
                                                       : &marco.Database->Conexion();
}

} // namespace

bool EsTextoTablaInexistente(const QString& texto, bool ampliado)
{
    if (texto.contains(QLatin1String("Table does not exist")) ||
        (texto.contains(QLatin1String("El nombre de objeto")) &&
         texto.contains(QStringLiteral("no es válido"))))
        return true;
    return ampliado && (texto.contains(QLatin1String("File or directory does not exist")) ||
                        texto.contains(QLatin1String("Table unknown")));
}

void AbrirTablasForm(TfGENEINIC& marco, QObject* Sender)
{
    if (!Sender)
        return;
    if (marco.ConfigurarForm)
        marco.ConfigurarForm(Sender);
    TCursorEspera espera;
    for (TXOQTable* tabla : Sender->findChildren<TXOQTable*>()) {
        if (tabla->TableName().isEmpty())
            continue;
        // The company parameters do not exist before a company is active.
        if (tabla->TableName().contains(QLatin1String("PARAGENE")) && CodigoEmpresaActiva == 0)
            continue;
        AbrirTablaDeForm(marco, Sender, tabla);
    }
    if (marco.SetInternacionalizacion)
        marco.SetInternacionalizacion(Sender);
    if (marco.AjustarRejillasForm)
        marco.AjustarRejillasForm(Sender);
}

bool AperturaTablaOK(TfGENEINIC& marco, TXOQTable* Tabla)
{
    if (Tabla->Active())
        return true;
    const QString operacion = QStringLiteral("AperturaTablaOK");
    bool alternativa = false;
    QString texto;
    try {
        EnlazarTabla(marco, Tabla, alternativa);
        Tabla->Open();
        return true;
    } catch (const std::exception& e) {
        texto = TextoError(e);
    }
    if (EsTextoTablaInexistente(texto, true)) {
        Tabla->Close();
        if (alternativa)
            Tabla->SetDatabaseName(QLatin1Char('?') + Tabla->DatabaseName());
        if (CreacionTablaOK(marco, Tabla)) {
            Tabla->Open();
            return true;
        }
        RegistrarIncidencia(marco, texto, Tabla, kAlCrear, operacion, Tabla->parent());
        return false;
    }
    RegistrarIncidencia(marco, texto, Tabla, kAlEntrar, operacion, Tabla->parent());
    MensajeError(QStringLiteral("TRADUCIR: ") + texto + QStringLiteral(" Tabla: ") +
                 Tabla->TableName());
    return false;
}

bool CreacionTablaOK(TfGENEINIC& marco, TXOQTable* Tabla)
{
    const QString baseDatos = Tabla->DatabaseName();
    const bool alternativa = baseDatos.startsWith(QLatin1Char('?'));
    if (alternativa)
        Tabla->SetTableName(NombreTablaOriginal(Tabla->TableName()));
    TSqlConnection* conexion = ConexionCreacion(marco, Tabla, alternativa);
    TOpcionesCreacionTabla opciones;
    if (marco.DatabaseGeneral->Connected())
        opciones.ConexionGeneral = &marco.DatabaseGeneral->Conexion();
    opciones.Propietario = Tabla->parent() ? Tabla->parent()->objectName() : QString();
    QString nombre = Tabla->TableName();
    if (!CreacionTablaOK(nombre, *conexion, QString(), -1, opciones))
        return false;
    if (alternativa)
        Tabla->SetDatabaseName(baseDatos.mid(1));
    Tabla->Close();
    Tabla->SetExclusive(true);
    return true;
}

void RefrescarTablasForm(TfGENEINIC& marco, QObject* Sender, const QString& Modo)
{
    Q_UNUSED(marco);
    if (!Sender)
        return;
    TCursorEspera espera;
    // Reopening a table moves its record, and the window's handlers may replace components
    // meanwhile (ranged detail tables): the ones gone are skipped.
    QList<QPointer<QObject>> componentes;
    for (QObject* componente : Sender->findChildren<QObject*>())
        componentes << componente;
    for (const QPointer<QObject>& puntero : componentes) {
        QObject* componente = puntero.data();
        if (!componente)
            continue;
        if (auto* tabla = qobject_cast<TXOQTable*>(componente)) {
            if (!tabla->Active())
                continue;
            // By key: rows inserted before it by another user do not move the current row.
            const QVariant posicion =
                ModuloDatos ? ModuloDatos->GetPosicion(tabla) : QVariant(tabla->BookMark());
            tabla->Close();
            tabla->Open();
            if (ModuloDatos)
                ModuloDatos->GotoPosicion(tabla, posicion);
            else
                tabla->SetBookMark(posicion.toString());
            continue;
        }
        auto* ds = qobject_cast<TDataSet*>(componente);
        // The window of a keyed table is refreshed through its table.
        if (!ds || !ds->Active() || qobject_cast<TXOQTableDataSet*>(ds))
            continue;
        if (Modo == QLatin1String("Apertura/Cierre")) {
            try {
                if (qobject_cast<TADOQuery*>(ds)) {
                    const TBookmark marca = ds->GetBookmark();
                    ds->Refresh();
                    ds->GotoBookmark(marca);
                } else {
                    ds->Close();
                    ds->Open();
                }
            } catch (const std::exception&) {
                // A dataset that cannot be re-read keeps what it showed.
            }
            continue;
        }
        const TBookmark marca = ds->GetBookmark();
        try {
            ds->Next();
            ds->Prior();
        } catch (const std::exception&) {
            // Moving only refreshes the controls; a failure changes nothing.
        }
        ds->GotoBookmark(marca);
        ds->FreeBookmark(marca);
    }
}

void RefrescarTablasAplicacion(TfGENEINIC& marco)
{
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    for (auto it = ventanas.crbegin(); it != ventanas.crend(); ++it)
        RefrescarTablasForm(marco, *it, QString());
}
