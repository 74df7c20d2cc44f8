#include "core/data/module/TablasTemporales.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace
{

// Another workstation may take the same counter at the same moment: a few attempts settle it;
// beyond them something else is wrong and the caller gets no name.
constexpr int kIntentosNOMBTTEM = 10;
constexpr int kLongitudNombreFisico = 20;

void AvisoSQL(const QString& motivo)
{
    TMensajeria::Instance().Mostrar(
        QStringLiteral("A"),
        QStringLiteral("Error. No es posible ejecutar la sentencia SQL. Motivo: ") + motivo);
}

// The physical name stored for a logical name (two workstations that raced on one name all take
// its lowest counter); null when there is none (or the look-up failed,
// with `error` set).
QString BuscarNombreFisico(TSqlConnection& general, const QString& logico, QString& error)
{
    const TSqlResult r = general.Execute(
        QStringLiteral("SELECT NombreTablaTemporal FROM NOMBTTEM WHERE NombreTablaTemporalOrg = ? "
                       "ORDER BY Contador"),
        {logico});
    error = r.ok ? QString() : r.error;
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QString nombre = r.rows.first().value(0).toString();
    return nombre.isNull() ? QStringLiteral("") : nombre;
}

int SiguienteContador(TSqlConnection& general)
{
    const TSqlResult r = general.Execute(QStringLiteral("SELECT MAX(Contador) FROM NOMBTTEM"));
    if (!r.ok || r.rows.isEmpty())
        return 1;
    bool ok = false;
    const int maximo = r.rows.first().value(0).toInt(&ok);
    return (ok ? maximo : 0) + 1;
}

struct TFilaNOMBTTEM {
    int Contador = 0;
    QString Logico;
    QString Fisico;
};

QList<TFilaNOMBTTEM> FilasNOMBTTEM(TSqlConnection& general)
{
    QList<TFilaNOMBTTEM> filas;
    const TSqlResult r = general.Execute(QStringLiteral(
        "SELECT Contador, NombreTablaTemporalOrg, NombreTablaTemporal FROM NOMBTTEM"));
    for (const auto& fila : r.rows)
        filas << TFilaNOMBTTEM{fila.value(0).toInt(), fila.value(1).toString(),
                               fila.value(2).toString()};
    return filas;
}

// Drops the table of a NOMBTTEM row and then the row; false when the table stays.
bool EliminarTablaTemporal(TSqlConnection& general, const TFilaNOMBTTEM& fila)
{
    const QString tabla = NombreTablaReal(fila.Fisico.left(kLongitudNombreFisico));
    if (general.Catalogue().TableExists(tabla) && !general.Execute("DROP TABLE " + tabla).ok)
        return false;
    return general
        .Execute(QStringLiteral("DELETE FROM NOMBTTEM WHERE Contador = ?"), {fila.Contador})
        .ok;
}

int EliminarFilas(TSqlConnection& general,
                  const std::function<bool(const TNombreTablaTemporalLogico&)>& elegir)
{
    if (!general.Catalogue().TableExists(QStringLiteral("NOMBTTEM")))
        return 0;
    int eliminadas = 0;
    for (const TFilaNOMBTTEM& fila : FilasNOMBTTEM(general)) {
        TNombreTablaTemporalLogico logico;
        if (TNombreTablaTemporalLogico::Leer(fila.Logico, logico) && elegir(logico) &&
            EliminarTablaTemporal(general, fila))
            ++eliminadas;
    }
    return eliminadas;
}

} // namespace

// --- Names ------------------------------------------------------------------------------------

bool EsNombreTablaTemporal(const QString& NombreTabla)
{
    const QString parte = NombreTabla.contains(QLatin1Char('.'))
                              ? NombreTabla.section(QLatin1Char('.'), 1, 1)
                              : NombreTabla;
    return parte.startsWith(QLatin1String("TEMP"), Qt::CaseInsensitive) && parte.size() > 8;
}

QString NombreTablaReal(const QString& NombreTabla, const QString& aliasBaseDatosGeneral)
{
    const QString alias = aliasBaseDatosGeneral.isEmpty()
                              ? ConfiguracionInicio().AliasBaseDatosGeneral
                              : aliasBaseDatosGeneral;
    if (EsNombreTablaTemporal(NombreTabla) &&
        (alias.contains(QLatin1Char('\\')) || alias.contains(QLatin1Char(':'))))
        return NombreTabla;
    if (NombreTabla.contains(QLatin1String("dbo.")))
        return NombreTabla;
    return QStringLiteral("dbo.") + NombreTabla;
}

QString NombreTablaOriginal(const QString& NombreTabla)
{
    return NombreTabla.section(QLatin1Char('.'), -1);
}

QString NombreIndiceReal(const QString& NombreTabla, const QString& Sufijo)
{
    const QString sufijo = Sufijo.isEmpty() || Sufijo == QLatin1String("<Primary>")
                               ? QStringLiteral("Clave1")
                               : Sufijo;
    return NombreTablaOriginal(NombreTabla) + QLatin1Char('_') + sufijo;
}

// --- Logical names ----------------------------------------------------------------------------

QString NombrePropietarioTablaTemporal(const QObject* Sender)
{
    if (!Sender || Sender->objectName().isEmpty())
        return QStringLiteral("Unknown");
    return Sender->objectName();
}

QString TNombreTablaTemporalLogico::Texto() const
{
    return QStringLiteral("TEMP_") + MAC + '_' + Propietario + '_' + QString::number(Instancia) +
           '_' + QString::number(IdSesion) + '_' + Usuario;
}

bool TNombreTablaTemporalLogico::Leer(const QString& texto, TNombreTablaTemporalLogico& nombre)
{
    // The owner is the shortest run before "_instance_session_"; the user code is the rest.
    static const QRegularExpression re(
        QStringLiteral("^TEMP_([^_]*)_(.+?)_(-?\\d+)_(-?\\d+)_(.*)$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return false;
    nombre.MAC = m.captured(1);
    nombre.Propietario = m.captured(2);
    nombre.Instancia = m.captured(3).toInt();
    nombre.IdSesion = m.captured(4).toInt();
    nombre.Usuario = m.captured(5);
    return true;
}

// --- NOMBTTEM ---------------------------------------------------------------------------------

QString NombreTablaTemporalDeLogico(TSqlConnection& general,
                                    const TNombreTablaTemporalLogico& logico)
{
    const QString texto = logico.Texto();
    QString error;
    for (int intento = 0; intento < kIntentosNOMBTTEM; ++intento) {
        const QString fisico = BuscarNombreFisico(general, texto, error);
        if (!error.isEmpty()) {
            AvisoSQL(error);
            return {};
        }
        if (!fisico.isNull())
            return fisico.left(kLongitudNombreFisico);
        const int c = SiguienteContador(general);
        const QString nuevo = QStringLiteral("TEMP") +
                              QStringLiteral("%1").arg(c, 6, 10, QLatin1Char('0')) + '_' +
                              logico.Propietario;
        // A failed insert (the counter taken meanwhile) is retried by the next turn.
        general.Execute(QStringLiteral("INSERT INTO NOMBTTEM VALUES (?, ?, ?)"), {c, texto, nuevo});
    }
    AvisoSQL("no se ha podido registrar la tabla temporal " + texto + " en NOMBTTEM.");
    return {};
}

QString NombreTablaTemporal(TSqlConnection& general, const QString& propietario, int NInstancia,
                            const QString& usuario, const QString& mac)
{
    TNombreTablaTemporalLogico logico;
    logico.MAC = mac;
    logico.Propietario = propietario.isEmpty() ? QStringLiteral("Unknown") : propietario;
    logico.Instancia = NInstancia;
    logico.IdSesion = general.SessionId();
    logico.Usuario = usuario;
    return NombreTablaTemporalDeLogico(general, logico);
}

QString NombreTablaTemporal(const QObject* Sender, int NInstancia)
{
    if (!SesionDatos() || !SesionDatos()->DatabaseGeneral)
        return {};
    return NombreTablaTemporal(
        SesionDatos()->DatabaseGeneral->Conexion(), NombrePropietarioTablaTemporal(Sender), NInstancia,
        CodigoUsuarioActivo, GetMACAddress(QStringLiteral("SinSeparadores")));
}

// --- Lifetime ---------------------------------------------------------------------------------

int EliminarTablasTemporalesSesion(TSqlConnection& general, int idSesion, const QString& usuario,
                                   const QString& mac)
{
    return EliminarFilas(general, [&](const TNombreTablaTemporalLogico& l) {
        return l.IdSesion == idSesion && l.MAC == mac && l.Usuario == usuario;
    });
}

QList<int> SesionesActivas(TSqlConnection& conexion, bool* determinado)
{
    // The server's connected sessions (PostgreSQL's, or the SQLite data folder's registry).
    QList<int> sesiones;
    const TSqlResult r =
        conexion.Execute(QStringLiteral("SELECT spid FROM master.dbo.sysprocesses"));
    for (const auto& fila : r.rows)
        sesiones << fila.value(0).toInt();
    if (determinado)
        *determinado = r.ok;
    if (!r.ok)
        sesiones << conexion.SessionId();
    return sesiones;
}

int EliminarTablasTemporalesHuerfanas(TSqlConnection& general)
{
    // Called at start, before this session names any table: rows of sessions the server no
    // longer knows are orphans, and so are rows with this session's own (reused) number.
    const int propia = general.SessionId();
    const QList<int> lista = SesionesActivas(general);
    const QSet<int> vivas(lista.begin(), lista.end());
    return EliminarFilas(general, [&](const TNombreTablaTemporalLogico& l) {
        return l.IdSesion == propia || !vivas.contains(l.IdSesion);
    });
}

// --- Services on open tables ------------------------------------------------------------------

void InicializarDatosTemporales(TModuloDatos& Modulo, TXOQTable* Tabla)
{
    if (!Tabla)
        return;
    RefrescarTabla(Modulo, Tabla);
    const QString sesion = QString::number(IdSesion);
    Modulo.EjecutarSentenciaSQL("DELETE FROM " + Tabla->TableName() +
                                    "  WHERE IdSesion = " + sesion,
                                QStringLiteral("Database"));
    Tabla->SetRange({IdSesion}, {IdSesion});
}

QString IndexNameReal(TXOQTable* Tabla, const QString& Sufijo)
{
    if (Tabla && Tabla->Active() && Tabla->IndexFieldCount() == 0)
        return Sufijo;
    return NombreIndiceReal(Tabla ? Tabla->TableName() : QString(), Sufijo);
}

bool CambiarIndiceTabla(TXOQTable* Tabla, const QString& Indice)
{
    if (!Tabla)
        return false;
    const QString indice = IndexNameReal(Tabla, Indice);
    if (Tabla->IndexName() == indice)
        return true;
    try {
        Tabla->SetIndexName(indice);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

QString ListaCamposTabla(TModuloDatos& Modulo, const QString& NombreTabla,
                         const QString& Condiciones)
{
    QString condiciones = Condiciones;
    condiciones.replace(QLatin1String("Sin Campos Memo"), QLatin1String("SinMemos"));
    QString lista = Modulo.NombreCamposTabla(NombreTabla, condiciones);
    static const QRegularExpression separadores(QStringLiteral(";+"));
    lista.replace(separadores, QStringLiteral("\r\n"));
    if (lista.endsWith(QLatin1String("\r\n")))
        lista.chop(2);
    return lista;
}

bool AbrirEIniciarTablaOK(TXOQTable* Tabla)
{
    const auto& apertura = InteraccionDatos().AperturaTablaOK;
    if (!Tabla || !apertura)
        return false;
    const bool abierta = Tabla->Active();
    try {
        Tabla->SetFiltered(false);
    } catch (const std::exception&) {
        // A look-up works on the whole table; a filter that cannot be switched off does not
        // stop it from opening.
    }
    if (!apertura(Tabla))
        return false;
    try {
        if (Tabla->IndexFieldCount() > 0) {
            if (!Tabla->IndexName().isEmpty())
                Tabla->SetIndexName(QString());
            if (abierta)
                Tabla->CancelRange();
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

namespace
{

void RefrescarTablaClave(TModuloDatos& Modulo, TXOQTable* tabla)
{
    // By key: rows inserted before it by another user do not move the current row.
    const QVariant posicion = Modulo.GetPosicion(tabla);
    tabla->Close();
    tabla->Open();
    Modulo.GotoPosicion(tabla, posicion);
}

void RefrescarDataSet(TDataSet* ds, const QString& Modo)
{
    if (Modo != QLatin1String("Apertura/Cierre")) {
        ds->Refresh();
        return;
    }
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
        // Re-opening is a courtesy to the user; the dataset keeps what it had.
    }
}

} // namespace

void RefrescarTabla(TModuloDatos& Modulo, QObject* Tabla, const QString& Modo)
{
    auto* tabla = qobject_cast<TXOQTable*>(Tabla);
    // The window of a keyed table is refreshed through its table.
    if (auto* ventana = qobject_cast<TXOQTableDataSet*>(Tabla))
        tabla = ventana->Tabla();
    if (tabla) {
        if (tabla->Active() && tabla->State() == dsBrowse)
            RefrescarTablaClave(Modulo, tabla);
        return;
    }
    auto* ds = qobject_cast<TDataSet*>(Tabla);
    if (ds && ds->Active() && ds->State() == dsBrowse)
        RefrescarDataSet(ds, Modo);
}

void VaciarTabla(TXOQTable* Tabla)
{
    if (!Tabla)
        return;
    if (Tabla->Active() && Tabla->State() != dsBrowse)
        Tabla->Cancel();
    try {
        Tabla->EmptyTable();
        return;
    } catch (const std::exception&) {
        // Some rows refuse to go (a trigger, a reference): delete what can be deleted.
    }
    if (!Tabla->Active())
        Tabla->Open();
    // The rows that refused stay first in index order: after each deletion the walk starts
    // again past them, wherever the deletion left the cursor.
    int fallidas = 0;
    Tabla->First();
    while (!Tabla->Eof() && !Tabla->IsEmpty()) {
        try {
            Tabla->Delete();
        } catch (const std::exception&) {
            if (Tabla->State() != dsBrowse)
                Tabla->Cancel();
            ++fallidas;
        }
        Tabla->First();
        for (int i = 0; i < fallidas && !Tabla->Eof(); ++i)
            Tabla->Next();
    }
    if (fallidas > 0)
        MensajeAviso("¡La tabla " + Tabla->Name() + "(" + Tabla->TableName() +
                     ") no se ha sido vaciada completamente!");
}

void SituarCursorEnUltimoRegistro(TXOQTable* Tabla)
{
    if (!Tabla)
        return;
    const TField* campo = Tabla->NombresCamposIndice.isEmpty()
                              ? nullptr
                              : Tabla->FindField(Tabla->NombresCamposIndice.first());
    // PostgreSQL reports small integers as integers; the catalogue knows the column's width,
    // and a value beyond it would be refused by the server.
    TFieldType tipo = campo ? campo->DataType() : ftUnknown;
    if (campo && !Tabla->TiposCamposIndice.isEmpty() &&
        Tabla->TiposCamposIndice.first().compare(QLatin1String("smallint"), Qt::CaseInsensitive) ==
            0)
        tipo = ftSmallint;
    // A value above every stored key of the field's type.
    QVariant tope;
    switch (tipo) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
        tope = QStringLiteral("{");
        break;
    case ftDateTime:
        tope = QStringLiteral("31/12/9940 23:59:59");
        break;
    case ftInteger:
        tope = 2147483647;
        break;
    case ftSmallint:
        tope = QStringLiteral("10000");
        break;
    default:
        Tabla->Last();
        return;
    }
    Tabla->FindNearest({tope});
}

int IndiceBusquedaUsuario(TModuloDatos& Modulo, const QString& NombreTabla)
{
    if (ConfiguracionInicio().Valor(QStringLiteral("DesactivarIndicesPorUsuarioEnBusquedas")) ==
        QLatin1String("SI"))
        return -1;
    const QString pares =
        Modulo.LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("IndicesBusqueda"));
    const QString tabla = NombreTablaReal(NombreTabla);
    static const QRegularExpression separadores(QStringLiteral("[,\r\n]+"));
    for (const QString& par : pares.split(separadores, Qt::SkipEmptyParts)) {
        const int dosPuntos = par.lastIndexOf(QLatin1Char(':'));
        if (dosPuntos < 0 || par.left(dosPuntos).trimmed().compare(tabla, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int indice = par.mid(dosPuntos + 1).trimmed().toInt(&ok);
        return ok ? indice : -1;
    }
    return -1;
}
