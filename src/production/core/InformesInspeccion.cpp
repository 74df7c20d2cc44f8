/*
 * Turns text links to orders, work orders, units, purchase lines and receipts into inspection
 * reports (INSPECC and LINSPECC) copied from control plans (GCNTROL and LGCNTROL). The
 * TMDProduccion entry points open one transaction, read the mode, and either complete pending
 * reports or pass each link to a single generator. The generator picks a route by link type to
 * find the plans, date and quantity, and every route ends in RegistrarGama, which writes one
 * report under its own savepoint. Sharing the generator among the links of a run lets them reuse
 * order headers, plan modalities and the next report number.
 */
#include "production/core/InformesInspeccion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/core/TMDProduccion.h"

#include <QStringList>

#include <optional>

// Splits a link into type, document and line. A text that matches none of the known forms keeps
// the initial type, which the rest of the code treats as Recepcion; PorArticulo relies on this to
// tell an ordinary article code from a link.
TEnlaceInspeccion TEnlaceInspeccion::Leer(const QString& Texto)
{
    TEnlaceInspeccion e;
    e.Texto = Texto;
    if (EsDestinoOF(Texto)) {
        e.Tipo = TTipo::OF;
        e.Documento = DatoDestino(QStringLiteral("OF"), Texto);
        e.Linea = DatoDestino(QStringLiteral("SEC"), Texto);
    } else if (EsDestinoOT(Texto)) {
        e.Tipo = TTipo::OT;
        e.Documento = DatoDestino(QStringLiteral("OT"), Texto);
    } else if (EsDestinoUI(Texto) || EsDestinoUE(Texto) || EsDestinoUC(Texto)) {
        e.Tipo = EsDestinoUI(Texto) ? TTipo::UI : EsDestinoUE(Texto) ? TTipo::UE : TTipo::UC;
        const QString dato = e.Tipo == TTipo::UI ? QStringLiteral("UI") : e.Tipo == TTipo::UE ? QStringLiteral("UE")
                                                                                             : QStringLiteral("UC");
        // A unit is found by its work order, so the document comes from the OT mark and the unit's
        // own mark gives only the line.
        e.Documento = DatoDestino(QStringLiteral("OT"), Texto);
        e.Linea = DatoDestino(dato, Texto);
    } else if (EsDestinoPP(Texto)) {
        e.Tipo = TTipo::PP;
        e.Documento = DatoDestino(QStringLiteral("PP"), Texto);
        e.Linea = DatoDestino(QStringLiteral("LPP"), Texto);
    } else {
        e.Documento = DatoDestino(QStringLiteral("Doc"), Texto);
        e.Linea = DatoDestino(QStringLiteral("Lin"), Texto);
    }
    // Trimmed so that a blank line counts as empty, which GenerarLinea takes to mean the whole
    // receipt.
    e.Documento = e.Documento.trimmed();
    e.Linea = e.Linea.trimmed();
    return e;
}

// The name is joined into the SQL text, as a table cannot be a bound value. Types other than the
// three units have no table and give an empty text.
QString TEnlaceInspeccion::TablaUnidad() const
{
    switch (Tipo) {
    case TTipo::UI:
        return QStringLiteral("UDADINT");
    case TTipo::UE:
        return QStringLiteral("UDADEXT");
    case TTipo::UC:
        return QStringLiteral("UDADCOM");
    default:
        return {};
    }
}

// The flags are found by substring, respecting case, and do not exclude each other: "Cumplimentar
// por Frecuencia" sets both Cumplimentar and PorFrecuencia.
TModoInspeccion TModoInspeccion::Leer(const QString& Modo)
{
    TModoInspeccion m;
    m.Generar = Modo.contains(QLatin1String("Generar"));
    m.Cumplimentar = Modo.contains(QLatin1String("Cumplimentar"));
    m.PorFrecuencia = Modo.contains(QLatin1String("Cumplimentar por Frecuencia"));
    m.Opcional = Modo.contains(QLatin1String("Opcional"));
    return m;
}

namespace
{
const QString kInformeNoRegistrado = QStringLiteral("¡Informe de Inspección no registrado!");
const QString kLineaInformeNoRegistrada = QStringLiteral("¡Línea del Informe de Inspección no registrada!");
// A number another workstation takes meanwhile is tried again, a few times.
constexpr int kIntentosNumeroInforme = 5;

// The plan columns a report and its lines copy by name: those of GCNTROL and LGCNTROL that
// INSPECC and LINSPECC also have.
const char* const kCamposGamaEnInforme = "NivelModificacion, PiezasContables, Observaciones";
// Like the list above, this text is both the INSERT's columns and the SELECT's, which keeps the
// values aligned by position.
const char* const kCamposLineaGamaEnInforme = "Linea, Descripcion, DescripcionAmpliada";

// A memo of plan codes, one a line.
QStringList CodigosGama(const QString& Memo)
{
    QStringList codigos;
    for (QString linea : Memo.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return left by splitting at the line feed, so
        // "G1\r\n\r\nG2" gives G1 and G2.
        linea = linea.trimmed();
        if (!linea.isEmpty())
            codigos << linea;
    }
    return codigos;
}

// Tells when a line's quantity gives way to that of the order or operation behind it. Text that is
// not a number also counts as zero.
bool EsCero(const QVariant& Valor)
{
    return Valor.isNull() || Valor.toDouble() == 0;
}

// Today at midnight, for reports on a work order, which do not take their date from a document.
QDateTime Hoy()
{
    return QDateTime(Reloj::Hoy(), QTime(0, 0));
}

// What one report is written with, beside its plan.
struct TDatosInforme {
    QDateTime Fecha;
    QVariant Cantidad;
    // Unset leaves the column out of the INSERT, whereas 0 is written as 0.
    std::optional<qint32> Cuenta;   // CodigoCuenta, when written
    std::optional<QString> Articulo; // CodigoArticulo, when written
    QString Lote;                    // the lines' NumeroLote
    qint32 Proveedor = 0;            // for the skip-lot rule
};

// How a plan came out: recorded, skipped (a modality or a plan that takes no report) or failed.
enum class TResultadoGama { Registrado, Omitido, Fallido };

// Meant to live for one run only: it remembers headers, plans and the next number without checking
// whether they have changed since.
class TGeneradorInspecciones
{
public:
    TGeneradorInspecciones(TMDProduccion& Produccion, const TModoInspeccion& Modo)
        : m_md(Produccion)
        , m_c(Produccion.Conexion())
        , m_modo(Modo)
    {
    }

    // Returns the last report recorded in the run so far, not just for this link. If the first
    // link writes 41 and the second finds no plan, the second call returns 41 as well; 0 means
    // none yet.
    int Generar(const TEnlaceInspeccion& Enlace)
    {
        switch (Enlace.Tipo) {
        case TEnlaceInspeccion::TTipo::OF:
            GenerarOF(Enlace);
            break;
        case TEnlaceInspeccion::TTipo::OT:
        case TEnlaceInspeccion::TTipo::UI:
        case TEnlaceInspeccion::TTipo::UE:
        case TEnlaceInspeccion::TTipo::UC:
            GenerarOrdenTrabajo(Enlace);
            break;
        case TEnlaceInspeccion::TTipo::PP:
        case TEnlaceInspeccion::TTipo::Recepcion:
            GenerarLinea(Enlace);
            break;
        }
        return m_ultimo;
    }

private:
    // First row of a query. A failed query and one without rows both give an empty list, so
    // callers must test for that before indexing.
    QVariantList Fila(const QString& Sql, const QVariantList& Valores)
    {
        const TSqlResult r = m_c.Execute(Sql, Valores);
        return r.ok && !r.rows.isEmpty() ? r.rows.first() : QVariantList();
    }

    // The plans of an order operation, by code; none when the operation is missing.
    QStringList GamasOperacion(const QString& Orden, const QString& Secuencia, QVariant* Cantidad = nullptr)
    {
        // Cantidad is filled only when the operation exists; otherwise the caller's value stays as
        // it was.
        const QVariantList op = Fila(QStringLiteral("SELECT CodigoGama, Cantidad FROM OORDEN WHERE NumeroOrden = ? "
                                                    "AND NumeroSecuencia = ?"),
                                     {Orden.toLongLong(), Secuencia.toLongLong()});
        if (op.isEmpty())
            return {};
        if (Cantidad)
            *Cantidad = op[1];
        return CodigosGama(op[0].toString());
    }

    // The plain plans of a list: "Documento", "Externa", "Auto" and missing plans skipped.
    void GamasSencillas(const QStringList& Codigos, const QString& Documento, const TDatosInforme& Datos)
    {
        // Passed as not completing, so these reports are written "Pendiente". The result is
        // ignored: a skipped plan does not stop the next ones, unlike the loop for an article's
        // own plans.
        for (const QString& codigo : Codigos)
            RegistrarGama(codigo, Documento, Datos, false, true);
    }

    void GenerarOF(const TEnlaceInspeccion& Enlace)
    {
        // The operations of one order share its header, read once for all of them.
        const qint64 numero = Enlace.Documento.toLongLong();
        // A missing order is remembered too, as an empty list, so its other operations do not ask
        // for it again.
        auto it = m_ordenes.find(numero);
        if (it == m_ordenes.end())
            it = m_ordenes.insert(numero, Fila(QStringLiteral("SELECT Fecha, NumeroLote FROM ORDEN WHERE Numero = ?"),
                                               {numero}));
        const QVariantList orden = *it;
        if (orden.isEmpty())
            return;
        TDatosInforme datos;
        // The quantity is the operation's, while date and lot come from the order's header.
        const QStringList gamas = GamasOperacion(Enlace.Documento, Enlace.Linea, &datos.Cantidad);
        datos.Fecha = orden[0].toDateTime();
        datos.Lote = orden[1].toString();
        GamasSencillas(gamas, Enlace.Texto, datos);
    }

    // The plan a work order is inspected under: chosen by the user among the plans. Silent
    // runs choose nothing, and say so.
    QString GamaElegida()
    {
        if (TMensajeria::Instance().EsSilencioso() || !InteraccionDatos().BuscarRegistro) {
            MensajeAviso(kInformeNoRegistrado);
            return {};
        }
        // A null answer means no plan was chosen, and ends without the notice given in silent
        // runs.
        const QVariant elegido = InteraccionDatos().BuscarRegistro(QStringLiteral("GCNTROL"), QString());
        if (elegido.isNull())
            return {};
        // The answer may be a list of key values, whose first is the plan's code, or the code on
        // its own.
        const QVariantList claves = elegido.toList();
        return (claves.isEmpty() ? elegido : claves.first()).toString();
    }

    // A work order or one of its units: one plan, completing.
    void GenerarOrdenTrabajo(const TEnlaceInspeccion& Enlace)
    {
        const QVariantList orden = Fila(QStringLiteral("SELECT Cantidad, CodigoCliente, CodigoArticulo, FechaInicio "
                                                       "FROM ORDENF WHERE NumeroOrden = ?"),
                                        {Enlace.Documento.toLongLong()});
        if (orden.isEmpty())
            return;
        TDatosInforme datos;
        datos.Articulo = orden[2].toString();
        QString gama;
        // The order itself is inspected as of today, with its customer as the account. A unit
        // takes the order's start date, and its plan and quantity come from its own row.
        if (Enlace.Tipo == TEnlaceInspeccion::TTipo::OT) {
            datos.Fecha = Hoy();
            datos.Cantidad = orden[0];
            datos.Cuenta = orden[1].toInt();
            gama = GamaElegida();
        } else {
            const bool conProveedor = Enlace.Tipo != TEnlaceInspeccion::TTipo::UI;
            const bool conArticulo = Enlace.Tipo == TEnlaceInspeccion::TTipo::UC;
            // The constants 0 and '' stand in for columns not read from that unit's table, so
            // indexes 2 and 3 mean supplier and article for all three.
            const QVariantList unidad =
                Fila(QStringLiteral("SELECT CodigoGama, Cantidad") +
                         (conProveedor ? QStringLiteral(", CodigoProveedor") : QStringLiteral(", 0")) +
                         (conArticulo ? QStringLiteral(", CodigoArticulo") : QStringLiteral(", ''")) +
                         QStringLiteral(" FROM ") + Enlace.TablaUnidad() +
                         QStringLiteral(" WHERE NumeroOrden = ? AND Unidad = ?"),
                     {Enlace.Documento.toLongLong(), Enlace.Linea.toLongLong()});
            if (unidad.isEmpty())
                return;
            gama = unidad[0].toString().trimmed();
            datos.Fecha = orden[3].toDateTime();
            datos.Cantidad = unidad[1];
            // For a unit the account is its supplier, which is 0 for type UI.
            datos.Cuenta = unidad[2].toInt();
            datos.Proveedor = unidad[2].toInt();
            if (conArticulo)
                datos.Articulo = unidad[3].toString();
        }
        // Unlike an order operation's plans, an "Auto" plan is accepted here and may be finished
        // at once.
        if (!gama.isEmpty())
            RegistrarGama(gama, Enlace.Texto, datos, true, false);
    }

    // A purchase-order or receipt line (or a whole receipt), by its article.
    void GenerarLinea(const TEnlaceInspeccion& Enlace)
    {
        QString articulo;
        QVariant cantidad;
        TDatosInforme datos;
        if (Enlace.Tipo == TEnlaceInspeccion::TTipo::PP) {
            const QVariantList l = Fila(QStringLiteral("SELECT CodigoArticulo, Cantidad, Fecha FROM LPEDIDOC "
                                                       "WHERE NumeroPedido = ? AND Linea = ?"),
                                        {Enlace.Documento.toLongLong(), Enlace.Linea.toLongLong()});
            if (l.isEmpty())
                return;
            articulo = l[0].toString();
            cantidad = l[1];
            datos.Fecha = l[2].toDateTime();
        } else {
            // A receipt is identified by a number alone; any other text, including one that is no
            // link at all, ends here without a report.
            bool numero = false;
            const qint64 registro = Enlace.Documento.toLongLong(&numero);
            if (!numero)
                return;
            const QVariantList e =
                Fila(QStringLiteral("SELECT CodigoProveedor, Fecha FROM ENTRADA WHERE NumeroRegistro = ?"), {registro});
            if (e.isEmpty())
                return;
            datos.Proveedor = e[0].toInt();
            datos.Fecha = e[1].toDateTime();
            if (!Enlace.Linea.isEmpty()) {
                const QVariantList l = Fila(QStringLiteral("SELECT CodigoArticulo, Cantidad, NumeroLote FROM LENTRADA "
                                                           "WHERE NumeroRegistro = ? AND Linea = ?"),
                                            {registro, Enlace.Linea.toLongLong()});
                if (l.isEmpty())
                    return;
                articulo = l[0].toString();
                cantidad = l[1];
                datos.Lote = l[2].toString();
            } else {
                // The whole receipt: the sum of its lines, the last line's article.
                const TSqlResult r = m_c.Execute(QStringLiteral("SELECT CodigoArticulo, Cantidad FROM LENTRADA "
                                                                "WHERE NumeroRegistro = ? ORDER BY Linea"),
                                                 {registro});
                if (!r.ok || r.rows.isEmpty())
                    return;
                // Lines of 10, 5 and 2.5 make a single report for 17.5 under the article of the
                // last line. The lot stays empty, since several lines may differ in it.
                double suma = 0;
                for (const QVariantList& fila : r.rows)
                    suma += fila[1].toDouble();
                articulo = r.rows.last()[0].toString();
                cantidad = suma;
                if (articulo.trimmed().isEmpty() || suma == 0)
                    return;
            }
        }
        PorArticulo(Enlace, articulo, cantidad, datos);
    }

    // Takes its own copy of the data, which it fills in differently for each case.
    void PorArticulo(const TEnlaceInspeccion& Enlace, const QString& Articulo, const QVariant& Cantidad,
                     TDatosInforme Datos)
    {
        // The article column may itself hold a link to an order or a work order, so it is parsed
        // in the same way. The plans then come from that target, but the report is still recorded
        // under the original link's text.
        const TEnlaceInspeccion destino = TEnlaceInspeccion::Leer(Articulo);
        const bool esDestino = destino.Tipo != TEnlaceInspeccion::TTipo::Recepcion;
        if (esDestino && destino.Tipo == TEnlaceInspeccion::TTipo::OF) {
            QVariant cantidadOperacion;
            const QStringList gamas = GamasOperacion(destino.Documento, destino.Linea, &cantidadOperacion);
            // The line's quantity wins unless it is null or 0: a line of 0 against an operation of
            // 25 gives a report for 25.
            Datos.Cantidad = EsCero(Cantidad) ? cantidadOperacion : Cantidad;
            GamasSencillas(gamas, Enlace.Texto, Datos);
            return;
        }
        if (esDestino) {
            const QVariantList orden = Fila(QStringLiteral("SELECT Cantidad, CodigoArticulo, FechaInicio FROM ORDENF "
                                                           "WHERE NumeroOrden = ?"),
                                            {destino.Documento.toLongLong()});
            if (orden.isEmpty())
                return;
            QString gama;
            if (destino.Tipo == TEnlaceInspeccion::TTipo::OT) {
                Datos.Fecha = Hoy();
                Datos.Cantidad = EsCero(Cantidad) ? orden[0] : Cantidad;
                gama = GamaElegida();
            } else {
                const QVariantList unidad = Fila(QStringLiteral("SELECT CodigoGama, Cantidad FROM ") + destino.TablaUnidad() +
                                                     QStringLiteral(" WHERE NumeroOrden = ? AND Unidad = ?"),
                                                 {destino.Documento.toLongLong(), destino.Linea.toLongLong()});
                if (unidad.isEmpty())
                    return;
                gama = unidad[0].toString().trimmed();
                Datos.Fecha = orden[2].toDateTime();
                // Here the unit's quantity is used whatever the line says.
                Datos.Cantidad = unidad[1];
                Datos.Articulo = orden[1].toString();
            }
            if (!gama.isEmpty())
                RegistrarGama(gama, Enlace.Texto, Datos, false, false);
            return;
        }
        // An ordinary article: its own plans, completing.
        const QVariantList articulo =
            Fila(QStringLiteral("SELECT CodigoGama FROM ARTICULO WHERE Codigo = ?"), {Articulo});
        if (articulo.isEmpty())
            return;
        QStringList gamas = CodigosGama(articulo[0].toString());
        if (gamas.isEmpty())
            return;
        Datos.Cantidad = Cantidad;
        // A purchase order writes account 0, not an absent one; a receipt writes its supplier.
        Datos.Cuenta = Enlace.Tipo == TEnlaceInspeccion::TTipo::PP ? 0 : Datos.Proveedor;
        Datos.Articulo = Articulo;
        if (Enlace.Tipo == TEnlaceInspeccion::TTipo::PP)
            Datos.Proveedor = 0;
        // The user is asked only when there is a choice to make: a single plan is used directly
        // even in optional mode.
        if (gamas.size() > 1 && m_modo.Opcional) {
            gamas = GamasElegidas(gamas);
            if (gamas.isEmpty())
                return;
        }
        // The memo's order matters: with plans A, B and C, if B is of modality "Documento", A is
        // recorded and C is never tried.
        for (const QString& codigo : gamas)
            if (RegistrarGama(codigo, Enlace.Texto, Datos, true, false) != TResultadoGama::Registrado)
                return; // the first plan that takes no report ends the article's
    }

    // The plans the user keeps of several. Silent runs keep none, and say so.
    QStringList GamasElegidas(const QStringList& Gamas)
    {
        if (TMensajeria::Instance().EsSilencioso() || !ModuloDatos || !ModuloDatos->SeleccionOpciones) {
            MensajeAviso(kInformeNoRegistrado);
            return {};
        }
        // The plans are offered one per line and the answer is read back in the same form, so an
        // empty answer keeps none.
        const QString elegidas = ModuloDatos->SeleccionOpciones(
            QStringLiteral("Titulo=Selección de Gamas de Control\r\nFormato=0,0,400,0\r\nModo=Multiple"),
            Gamas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return CodigosGama(elegidas);
    }

    // Records one report of the plan with its lines, both or neither.
    TResultadoGama RegistrarGama(const QString& Codigo, const QString& Documento, const TDatosInforme& Datos,
                                 bool Completando, bool SinAuto)
    {
        // Modalities are cached by code, including an empty entry for a missing plan, so a plan
        // shared by many documents is read once.
        auto g = m_gamas.find(Codigo);
        if (g == m_gamas.end())
            g = m_gamas.insert(Codigo, Fila(QStringLiteral("SELECT Modalidad FROM GCNTROL WHERE Codigo = ?"), {Codigo}));
        const QVariantList gama = *g;
        if (gama.isEmpty())
            return TResultadoGama::Omitido;
        // These exits come before the savepoint is opened, so an omitted plan leaves nothing to
        // undo.
        const QString modalidad = gama[0].toString().trimmed();
        if (modalidad == QLatin1String("Documento") || modalidad == QLatin1String("Externa") ||
            (SinAuto && modalidad == QLatin1String("Auto")))
            return TResultadoGama::Omitido;
        bool completar = m_modo.Cumplimentar;
        bool exenta = false;
        // By frequency, the exemption alone decides: an exempt plan is completed whatever its
        // modality, and one that is not exempt stays open even though the mode also contains
        // "Cumplimentar".
        if (Completando && m_modo.PorFrecuencia) {
            exenta = m_md.InspeccionExenta(Datos.Proveedor, Datos.Articulo.value_or(QString()), Codigo);
            completar = exenta;
        }
        // Concerns the report's header. Without an exemption only an "Auto" plan is finished; with
        // any other modality the header stays "Pendiente" even when the mode completes its lines.
        const bool terminado = Completando && completar && (exenta || modalidad == QLatin1String("Auto"));

        // A savepoint inside the run's transaction: a plan that fails is undone alone, and the
        // reports written before it are kept.
        TPuntoGuardado punto(m_md.Database());
        QStringList columnas{QStringLiteral("NumeroInforme"), QStringLiteral("Fecha"), QStringLiteral("NumeroDocumento"),
                             QStringLiteral("Cantidad"), QStringLiteral("CodigoGama"), QStringLiteral("Estado")};
        // Holds no value for NumeroInforme, the first column, because the number is only known at
        // each attempt. Columns and values must otherwise grow in step.
        QVariantList valores{Datos.Fecha, Documento, Datos.Cantidad, Codigo,
                             terminado ? QStringLiteral("Terminado") : QStringLiteral("Pendiente")};
        if (Datos.Cuenta) {
            columnas << QStringLiteral("CodigoCuenta");
            valores << *Datos.Cuenta;
        }
        if (Datos.Articulo) {
            columnas << QStringLiteral("CodigoArticulo");
            valores << *Datos.Articulo;
        }
        QString marcas = QStringLiteral("?");
        // Starts at 1 because the first mark is already there: six columns give six marks, and
        // eight when account and article are both written.
        for (int i = 1; i < columnas.size(); ++i)
            marcas += QStringLiteral(", ?");
        // The plan's columns are copied by the database itself, followed by the bound values. The
        // last mark, in the WHERE, takes the plan's code.
        const QString insercion = QStringLiteral("INSERT INTO INSPECC (") + QLatin1String(kCamposGamaEnInforme) +
                                  QStringLiteral(", ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                                  QLatin1String(kCamposGamaEnInforme) + QStringLiteral(", ") + marcas +
                                  QStringLiteral(" FROM GCNTROL WHERE Codigo = ?");
        const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
            [this](int Intento) {
                // The reports of one run number on from the last this run wrote; a refused
                // number (another workstation took it) reads the highest again.
                if (Intento == 0 && m_siguiente > 0)
                    return m_siguiente;
                // A highest number of 120 gives 121. On an empty table MAX is null, which reads as
                // 0 and gives 1; a failed query gives 0.
                const QVariantList f = Fila(QStringLiteral("SELECT MAX(NumeroInforme) FROM INSPECC"), {});
                return f.isEmpty() ? qint64(0) : f[0].toLongLong() + 1;
            },
            [&](qint64 Numero) {
                // Rebuilt at each attempt, as the number changes: first the number, then the
                // shared values, then the code for the WHERE.
                QVariantList v{Numero};
                v << valores << Codigo;
                return m_c.Execute(insercion, v);
            },
            kIntentosNumeroInforme);
        if (!r.Ok()) {
            punto.Fallar();
            // Forgets the remembered number, so the next report reads the highest one from the
            // table again.
            m_siguiente = 0;
            MensajeAviso(kInformeNoRegistrado);
            m_fallido = true;
            return TResultadoGama::Fallido;
        }
        // A report completed here is posted at once.
        if (terminado)
            m_md.ActualizaInspeccion(int(r.Numero));
        // Lines: accepted when completing, or an "Auto" characteristic of a "SemiAuto" plan.
        const TSqlResult lineas = m_c.Execute(
            QStringLiteral("INSERT INTO LINSPECC (NumeroInforme, LineaGamaControl, NumeroLote, Estado, ") +
                QLatin1String(kCamposLineaGamaEnInforme) +
                QStringLiteral(") SELECT ?, Linea, ?, CASE WHEN ? = 1 OR (? = 1 AND Modalidad = 'Auto') "
                               "THEN 'Aceptado' ELSE 'Pendiente' END, ") +
                QLatin1String(kCamposLineaGamaEnInforme) + QStringLiteral(" FROM LGCNTROL WHERE Codigo = ?"),
            {r.Numero, Datos.Lote, completar ? 1 : 0, modalidad == QLatin1String("SemiAuto") ? 1 : 0, Codigo});
        // Undoes the header as well, so no report is left without its lines. A plan that has no
        // lines is not an error and does not come through here.
        if (!lineas.ok) {
            punto.Fallar();
            m_siguiente = 0;
            MensajeAviso(kLineaInformeNoRegistrada);
            m_fallido = true;
            return TResultadoGama::Fallido;
        }
        if (!punto.Confirmar()) {
            m_siguiente = 0;
            m_fallido = true;
            return TResultadoGama::Fallido;
        }
        // Updated only once the savepoint is confirmed, so a report that was undone is never
        // returned as the last one.
        m_ultimo = int(r.Numero);
        // After 121 the next report tries 122 directly, without asking for the maximum again.
        m_siguiente = r.Numero + 1;
        return TResultadoGama::Registrado;
    }

    TMDProduccion& m_md;
    TSqlConnection& m_c;
    TModoInspeccion m_modo;
    int m_ultimo = 0;
    // What one run reads once: order headers, plans' modalities, the next report number.
    QHash<qint64, QVariantList> m_ordenes;
    QHash<QString, QVariantList> m_gamas;
    // 0 means unknown, and makes the next report look up the highest number.
    qint64 m_siguiente = 0;

public:
    // Whether a report that should have been written was not.
    bool m_fallido = false;
};
} // namespace

// The reports of the link that are still "Pendiente" under an "Auto" or "SemiAuto" plan get
// their open lines accepted (a "SemiAuto" plan's "Auto" characteristics only); a report that
// comes out "Terminado" is posted. The last such report's number.
int TMDProduccion::CumplimentarInformesDocumento(const QString& NumeroDocumento)
{
    // Limited to "Pendiente" reports, so running it again over the same document leaves finished
    // ones alone.
    TSqlConnection& c = Conexion();
    const TSqlResult r = c.Execute(QStringLiteral("SELECT I.NumeroInforme, I.CodigoGama, G.Modalidad FROM INSPECC I JOIN "
                                                  "GCNTROL G ON G.Codigo = I.CodigoGama WHERE I.NumeroDocumento = ? AND "
                                                  "I.Estado = 'Pendiente' AND G.Modalidad IN ('Auto', 'SemiAuto') "
                                                  "ORDER BY I.NumeroInforme"),
                                   {NumeroDocumento});
    if (!r.ok)
        return 0;
    int ultimo = 0;
    for (const QVariantList& f : r.rows) {
        const int numero = f[0].toInt();
        // Set before the outcome is known, so the number returned may belong to a report that is
        // still "Pendiente".
        ultimo = numero;
        // The flag is 1 for an "Auto" plan and opens all its pending lines; for "SemiAuto" the
        // EXISTS admits only lines whose characteristic is "Auto". Lines in any other state are
        // not touched.
        c.Execute(QStringLiteral("UPDATE LINSPECC SET Estado = 'Aceptado' WHERE NumeroInforme = ? AND Estado = 'Pendiente' "
                                 "AND (? = 1 OR EXISTS (SELECT 1 FROM LGCNTROL L WHERE L.Codigo = ? AND "
                                 "L.Linea = LINSPECC.Linea AND L.Modalidad = 'Auto'))"),
                  {numero, f[2].toString().trimmed() == QLatin1String("Auto") ? 1 : 0, f[1]});
        AsignaEstadoInspeccion(numero);
        // The state is read back after AsignaEstadoInspeccion, not assumed, because a "SemiAuto"
        // report may still have lines waiting and must not be posted then.
        const TSqlResult estado =
            c.Execute(QStringLiteral("SELECT Estado FROM INSPECC WHERE NumeroInforme = ?"), {numero});
        if (estado.ok && !estado.rows.isEmpty() && estado.rows.first()[0].toString().trimmed() == QLatin1String("Terminado"))
            ActualizaInspeccion(numero);
    }
    return ultimo;
}

int TMDProduccion::GenerarInformeInspeccion(const QString& NumeroDocumento, const QString& Modo, bool* Fallido)
{
    return GenerarInformesInspeccion(QStringList{NumeroDocumento}, Modo, Fallido);
}

int TMDProduccion::GenerarInformesInspeccion(const QStringList& Documentos, const QString& Modo, bool* Fallido)
{
    // Cleared before any work, so the caller's flag has a definite value on every path; completing
    // alone never sets it.
    if (Fallido)
        *Fallido = false;
    const TModoInspeccion modo = TModoInspeccion::Leer(Modo);
    // One transaction covers all the documents, and each report's savepoint nests inside it.
    TTransaccion t(m_db);
    int numero = 0;
    // Without "Generar" no report is created: the existing ones are completed if the mode asks for
    // it, and otherwise nothing is changed.
    if (!modo.Generar) {
        for (const QString& documento : Documentos)
            if (modo.Cumplimentar)
                numero = CumplimentarInformesDocumento(documento);
        return t.Confirmar() ? numero : 0;
    }
    // One generator for all the links, so that its caches and numbering carry over from one to the
    // next.
    TGeneradorInspecciones generador(*this, modo);
    for (const QString& documento : Documentos)
        numero = generador.Generar(TEnlaceInspeccion::Leer(documento));
    // A failed report does not cancel the run: the others are still confirmed, and this flag is
    // how the caller learns of it.
    if (Fallido)
        *Fallido = generador.m_fallido;
    // If the confirmation fails the result is 0, even though numbers had been assigned.
    return t.Confirmar() ? numero : 0;
}
