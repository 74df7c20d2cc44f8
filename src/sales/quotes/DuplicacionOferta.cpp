/*
 * Asks for the options of a quote copy, then writes the copy inside one transaction. PedirDatos
 * fills a TDatosDuplicacionOferta, and Copiar inserts the changed header first, because the number
 * finally given to it is the one CopiarEnTransaccion puts in the lines and routings. Rows are read
 * whole with SELECT *, a few columns are overwritten and the rest go on unchanged, so the copy
 * follows the tables' own columns. Inside the transaction a failed statement is raised as an
 * exception; Copiar turns the failure into a 0 and an error text.
 */
#include "sales/quotes/DuplicacionOferta.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

#include <stdexcept>

namespace
{

// The tables of a line's routing, copied in this order; the margin lines stay behind.
const char* const kTablasRutaCopiadas[] = {"RUTAAUX", "COMPOAUX", "OPERAUX", "OPALTAUX"};

const QString kMotivoDuplicacion = QStringLiteral("¡No se ha podido duplicar el registro! Motivo: ");

// Sets a column of a row read with SELECT * whatever case the engine gave its name.
void Asignar(QVariantMap& Fila, const QString& Campo, const QVariant& Valor)
{
    // The existing key is reused because QVariantMap keys are case-sensitive: inserting
    // "NumeroOferta" beside "NUMEROOFERTA" would name the same column twice in the INSERT.
    for (auto it = Fila.begin(); it != Fila.end(); ++it)
        if (it.key().compare(Campo, Qt::CaseInsensitive) == 0) {
            it.value() = Valor;
            return;
        }
    Fila.insert(Campo, Valor);
}

// keys() and values() of a QVariantMap come in the same order, so the nth marker receives the
// value of the nth column. The names go into the SQL text and the values are bound.
TSqlResult InsertarFila(TSqlConnection& c, const QString& Tabla, const QVariantMap& Fila)
{
    QStringList marcas;
    for (int i = 0; i < Fila.size(); ++i)
        marcas << QStringLiteral("?");
    return c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla, Fila.keys().join(','), marcas.join(',')),
                     Fila.values());
}

// Raises a failed statement's error, so that the steps after it in the transaction's body do not
// run.
void Exigir(const TSqlResult& r)
{
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

} // namespace

// Holds the database and the quotes module without owning them; both must outlive the object.
struct TDuplicacionOferta::TDatos
{
    TXOQDatabase* db;
    TMDOfertas& ofertas;
    TSqlConnection& Conexion() { return db->Conexion(); }
};

TDuplicacionOferta::TDuplicacionOferta(TXOQDatabase* Database, TMDOfertas& Ofertas)
    : d(new TDatos{Database, Ofertas})
{
}

// Defined here because the unique_ptr needs TDatos complete to delete it.
TDuplicacionOferta::~TDuplicacionOferta() = default;

void TDuplicacionOferta::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

// An ended dialogue returns 0 and leaves Error untouched, while a failed copy returns 0 with Error
// filled. The notice is shown here, as Copiar only reports its failure through Error.
qint64 TDuplicacionOferta::Duplicar(int NumeroOferta, QString& Error)
{
    TDatosDuplicacionOferta datos;
    if (!PedirDatos(NumeroOferta, datos))
        return 0;
    const qint64 nueva = Copiar(NumeroOferta, datos, Error);
    if (nueva == 0)
        MensajeAviso(Error);
    return nueva;
}

bool TDuplicacionOferta::PedirDatos(int NumeroOferta, TDatosDuplicacionOferta& Datos)
{
    QString respuesta;
    // Any answer other than "SI" makes a plain copy.
    Datos.Revision =
        MensajeConfirmacion(QStringLiteral("¿La nueva oferta es una revisión de la oferta actual?"), QStringLiteral("NO"),
                            respuesta) == QLatin1String("SI");
    QString fecha = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
    MensajePeticion(QStringLiteral("Introduzca la Fecha de la nueva oferta: "), fecha);
    // Only the first word counts, so "05/03/2025 10:30" is taken as "05/03/2025".
    const QString palabra = fecha.trimmed().section(QLatin1Char(' '), 0, 0);
    if (palabra.isEmpty() || !EsFechaValida(palabra, QStringLiteral("Fecha")))
        return false;
    Datos.Fecha = QDateTime(TextoAFechaHora(palabra).date(), QTime(0, 0));
    // The flag tells a failed read of the numbering mode from a numbering without series, which
    // would otherwise go on with series -1.
    bool fallo = false;
    if (d->ofertas.NumeracionPorSeries(&fallo) && !PedirSerie(Datos))
        return false;
    if (fallo)
        return false;
    // The series must be known by now, since the proposal depends on it. Without a proposal the
    // number is asked with an empty box.
    const qint64 propuesto = d->ofertas.NuevoNumeroOferta(Datos.Serie);
    QString numero = propuesto > 0 ? QString::number(propuesto) : QString();
    MensajePeticion(QStringLiteral("Introduzca el Nuevo Número de Oferta por defecto:"), numero);
    numero = numero.trimmed();
    if (!EsEnteroValido(numero, QStringLiteral("Nuevo Número de Oferta")))
        return false;
    Datos.Numero = numero.toLongLong();
    const QString motivo = d->ofertas.ComprobarNumeroOferta(Datos.Numero, true);
    if (!motivo.isEmpty()) {
        MensajeAviso(motivo);
        return false;
    }
    // Decides how Copiar numbers the header. With 1250 proposed, accepting it lets the copy take a
    // later number if 1250 is gone; typing 1300 means 1300 or a failure.
    Datos.NumeroPropuesto = Datos.Numero == propuesto;
    return true;
}

bool TDuplicacionOferta::PedirSerie(TDatosDuplicacionOferta& Datos)
{
    // Asked again until an existing series is given; an empty or cancelled answer ends it.
    for (;;) {
        // Each round offers the lowest series code again, not the answer just rejected.
        QString serie = TextoValor(ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT Codigo FROM SERIE ORDER BY Codigo")));
        MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), serie);
        serie = serie.trimmed();
        if (serie.isEmpty())
            return false;
        Datos.Serie = serie.toLongLong();
        if (!ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT Codigo FROM SERIE WHERE Codigo = ?"), {Datos.Serie})
                 .isNull())
            return true;
        MensajeAviso(QStringLiteral("No existe la Serie. Repita por favor."));
    }
}

qint64 TDuplicacionOferta::Copiar(int NumeroOferta, const TDatosDuplicacionOferta& Datos, QString& Error)
{
    // Set inside the transaction, so it may already hold a number when a later step fails; the
    // failure path therefore returns 0 and not this variable.
    qint64 nueva = 0;
    QString error;
    const bool ok = EnTransaccionDocumentoVenta(d->db, error, [&] {
        QVariantMap cabecera = FilaDocumentoVenta(d->Conexion(), QStringLiteral("SELECT * FROM OFERTA WHERE NumeroOferta = ?"),
                                                  {NumeroOferta});
        if (cabecera.isEmpty())
            throw std::runtime_error("La oferta no existe.");
        const int origen = static_cast<int>(NumeroDocumentoVenta(cabecera, "NumeroOfertaOrigen"));
        const int cliente = static_cast<int>(NumeroDocumentoVenta(cabecera, "CodigoCliente"));
        int formaPago = static_cast<int>(NumeroDocumentoVenta(cabecera, "CodigoFPago"));
        double ivaPortes = NumeroDocumentoVenta(cabecera, "PorcentajeIVAPortes");
        double rgoPortes = NumeroDocumentoVenta(cabecera, "PorcentajeRgoPortes");
        // -1 means no series, so series 0 is a real one here. The series replaces the payment
        // terms only when its own are not 0, and the carriage percentages only when its VAT mode
        // is neither blank nor "S/Cuenta"; otherwise the old quote's values stay.
        if (Datos.Serie >= 0) {
            const QVariantMap serie = FilaDocumentoVenta(
                d->Conexion(), QStringLiteral("SELECT FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"), {Datos.Serie});
            if (NumeroDocumentoVenta(serie, "FormaPago") != 0)
                formaPago = static_cast<int>(NumeroDocumentoVenta(serie, "FormaPago"));
            const QString modalidad = TextoDocumentoVenta(serie, "ModalidadIVA").trimmed();
            if (!modalidad.isEmpty() && modalidad != QLatin1String("S/Cuenta")) {
                TMDAlmacen almacen(nullptr, d->db);
                ivaPortes = almacen.PorcentajeIVAPortes(cliente, modalidad);
                rgoPortes = almacen.PorcentajeRgoPortes(cliente, modalidad);
            }
        }
        // A revision points to the first quote of its chain: if 120 is a revision of 100, a
        // revision of 120 also stores 100. A plain copy stores 0 and starts a chain of its own.
        const QList<std::pair<const char*, QVariant>> cambios = {
            {"FechaOferta", Datos.Fecha},
            {"FechaSolicitud", Datos.Fecha},
            {"FechaValidez", TMDOfertas::FechaValidez(Datos.Fecha)},
            {"NumeroOfertaOrigen", Datos.Revision ? (origen != 0 ? origen : NumeroOferta) : 0},
            {"EstadoGlobal", kOfertaOfertada},
            {"CodigoFPago", formaPago},
            {"PorcentajeIVAPortes", ivaPortes},
            {"PorcentajeRgoPortes", rgoPortes}};
        for (const auto& [campo, valor] : cambios)
            Asignar(cabecera, QLatin1String(campo), valor);
        // The number is set at each call, so the same header row can be tried with another number.
        // The result is returned and not raised, leaving the numbering to judge a failed insert.
        const auto insertar = [&](qint64 n) {
            Asignar(cabecera, QStringLiteral("NumeroOferta"), n);
            return InsertarFila(d->Conexion(), QStringLiteral("OFERTA"), cabecera);
        };
        if (Datos.NumeroPropuesto) {
            // Another workstation may take the proposal meanwhile: the next number is taken.
            const TNumeracion::TResultado r = d->ofertas.InsertarOfertaNumerada(Datos.Serie, insertar);
            if (!r.Ok())
                throw std::runtime_error(r.SinNumero ? "No quedan números en la serie." : r.Fallo.error.toStdString());
            nueva = r.Numero;
        } else {
            // A number typed by the user is tried once and never replaced by another.
            Exigir(insertar(Datos.Numero));
            nueva = Datos.Numero;
        }
        Paso("cabecera");
        CopiarEnTransaccion(NumeroOferta, nueva, Datos);
        return true;
    });
    if (!ok) {
        Error = kMotivoDuplicacion + error;
        return 0;
    }
    return nueva;
}

void TDuplicacionOferta::CopiarEnTransaccion(int Origen, qint64 Nueva, const TDatosDuplicacionOferta& Datos)
{
    TSqlConnection& c = d->Conexion();
    // The line numbers copied, used below to leave out routing rows that belong to no line.
    QSet<int> lineas;
    for (QVariantMap linea : TodasFilasDocumentoVenta(c, QStringLiteral("SELECT * FROM LOFERTA WHERE NumeroOferta = ? ORDER BY Linea"), {Origen})) {
        lineas << static_cast<int>(NumeroDocumentoVenta(linea, "Linea"));
        Asignar(linea, QStringLiteral("NumeroOferta"), Nueva);
        Asignar(linea, QStringLiteral("Estado"), kOfertaOfertada);
        Asignar(linea, QStringLiteral("FechaOferta"), Datos.Fecha);
        Exigir(InsertarFila(c, QStringLiteral("LOFERTA"), linea));
    }
    Paso("lineas");
    // A revision marks the old quote replaced, but a resolved header and accepted or denied lines
    // keep their state. This touches the old quote only, as the new one has another number.
    if (Datos.Revision) {
        Exigir(c.Execute(QStringLiteral("UPDATE OFERTA SET EstadoGlobal = ? WHERE NumeroOferta = ? AND EstadoGlobal <> ?"),
                         {kOfertaSustituida, Origen, kOfertaResuelta}));
        Exigir(c.Execute(QStringLiteral("UPDATE LOFERTA SET Estado = ? WHERE NumeroOferta = ? AND Estado <> ? AND "
                                        "Estado <> ?"),
                         {kOfertaSustituida, Origen, kOfertaAceptada, kOfertaDenegada}));
        Paso("sustituida");
    }
    // Each line's routing goes under the same line number of the new quote.
    const QString prefijo = QString::number(Origen) + QLatin1Char('/');
    for (const char* tabla : kTablasRutaCopiadas) {
        const QList<QVariantMap> filas =
            TodasFilasDocumentoVenta(c, QStringLiteral("SELECT * FROM %1 WHERE NumeroDocumento LIKE ?").arg(QLatin1String(tabla)),
                      {prefijo + QLatin1Char('%')});
        for (QVariantMap fila : filas) {
            const QString documento = TextoDocumentoVenta(fila, "NumeroDocumento").trimmed();
            bool numero = false;
            const int linea = documento.mid(prefijo.size()).toInt(&numero);
            if (!documento.startsWith(prefijo) || !numero || !lineas.contains(linea))
                continue;
            // Only the document key changes, so "57/3" becomes "1250/3" and the article and route
            // codes still tie the header to its components and operations.
            Asignar(fila, QStringLiteral("NumeroDocumento"), QString::number(Nueva) + QLatin1Char('/') + QString::number(linea));
            Exigir(InsertarFila(c, QLatin1String(tabla), fila));
        }
        Paso(tabla);
    }
}
