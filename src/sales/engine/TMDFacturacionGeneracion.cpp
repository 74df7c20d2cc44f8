// Delivery notes written from record texts, and their follow-up steps (commissions, freight and
// packages, assembly prices). The texts come from other areas: their names are checked against
// the table's columns and their values bound, so no text ever becomes SQL.
#include "sales/engine/TMDFacturacion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>
#include <QHash>
#include <stdexcept>

namespace
{
// Bounds the start number of each new line, the search for the last user line and the number of
// tries an insert may make.
constexpr int kUltimaLineaUsuario = 8999; // generated eco-tax lines start at 9000

// A failure that ends the generation: the text is shown unless the caller is silent.
struct EGeneracion : std::runtime_error
{
    // The text travels as UTF-8 in both directions, so accents in the Spanish messages survive the
    // trip through what().
    explicit EGeneracion(const QString& Texto) : std::runtime_error(Texto.toStdString()) {}
    QString Texto() const { return QString::fromStdString(what()); }
};

// The columns of a table by lower-case name.
using TColumnas = QHash<QString, TSqlColumnInfo>;

// Keys are lower case, so every lookup must lower its name first. An empty answer counts as a
// failed read; otherwise each field of the text would be reported as unknown.
TColumnas ColumnasTabla(TSqlConnection& Conexion, const QString& Tabla)
{
    TColumnas columnas;
    for (const TSqlColumnInfo& c : Conexion.Catalogue().Columns(Tabla))
        columnas.insert(c.name.toLower(), c);
    if (columnas.isEmpty())
        throw EGeneracion(QStringLiteral("No se pueden leer las columnas de ") + Tabla);
    return columnas;
}

// Compares by prefix, so "decimal(10,2)" or "datetime2" match their base names. The type must
// already be in lower case.
bool EsTipo(const QString& Tipo, std::initializer_list<const char*> Tipos)
{
    for (const char* t : Tipos)
        if (Tipo.startsWith(QLatin1String(t)))
            return true;
    return false;
}

// The value of a text for a column, by the column's type: numbers and dates in the program's
// Spanish format; an empty number is 0, an empty date none.
QVariant ValorColumna(const TSqlColumnInfo& Columna, const QString& Texto)
{
    const QString tipo = Columna.type.toLower();
    // Only builds the exception; the throw stays at the place of use, where the compiler can see
    // that the path ends.
    const auto noValido = [&] {
        return EGeneracion(QStringLiteral("El valor '%1' no es válido para %2").arg(Texto, Columna.name));
    };
    if (EsTipo(tipo, {"float", "real", "double", "decimal", "numeric", "money"})) {
        TImporte numero;
        if (Texto.trimmed().isEmpty())
            return 0.0;
        if (!TImporte::Leer(Texto.trimmed(), numero))
            throw noValido();
        return numero.ADouble();
    }
    if (EsTipo(tipo, {"int", "smallint", "bigint", "tinyint", "integer"})) {
        bool ok = false;
        const qint64 entero = Texto.trimmed().toLongLong(&ok);
        // toLongLong also fails on an empty text, so this test has to come before the one on ok. A
        // text such as "12,5" is refused for an integer column, not rounded.
        if (Texto.trimmed().isEmpty())
            return 0;
        if (!ok)
            throw noValido();
        return entero;
    }
    if (EsTipo(tipo, {"datetime", "date", "time", "timestamp", "smalldatetime"})) {
        // A null that still carries the date type, so the binding knows what kind of value is
        // missing.
        if (Texto.trimmed().isEmpty())
            return QVariant(QMetaType::fromType<QDateTime>());
        const QDateTime fecha = TextoAFechaHora(Texto.trimmed());
        if (!fecha.isValid())
            throw noValido();
        return fecha;
    }
    // Types not listed above pass as text, untrimmed, because blanks may belong to the content.
    return Texto;
}

// One record text read into column values (in the order given) and the names that are no
// column value.
struct TRegistro
{
    // columnas and valores run in parallel: the same index is the same column, and that order is
    // also the order of the placeholders in the insert. Whoever appends to one must append to the
    // other.
    QStringList columnas;
    QVariantList valores;
    QHash<QString, QString> especiales; // lower-case name -> text
    // Ignores case and gives an invalid QVariant when the text did not bring the column, so absent
    // is not the same as a 0 or an empty text that was given.
    QVariant Valor(const QString& Columna) const
    {
        for (int i = 0; i < columnas.size(); ++i)
            if (columnas[i].compare(Columna, Qt::CaseInsensitive) == 0)
                return valores[i];
        return {};
    }
};

// Pairs "Name=Value"; `Especiales` are kept apart, `Ignorados` dropped, "·" becomes a line
// break in `ConSaltos`; any other name must be a column of the table.
TRegistro LeerRegistro(const QStringList& Pares, const TColumnas& Columnas, const QString& Tabla,
                       const QStringList& Especiales, const QStringList& Ignorados, const QString& ConSaltos)
{
    TRegistro r;
    for (const QString& par : Pares) {
        // Splits at the first "=" only, so "Descripcion=a=b" gives the value "a=b". A pair without
        // "=" gets an empty name and is skipped.
        const int igual = par.indexOf(QLatin1Char('='));
        const QString nombre = igual < 0 ? QString() : par.left(igual).trimmed();
        // Dropped names are tested before the column check, so they need not exist in the table
        // and cannot clash with a value that the caller adds later.
        if (nombre.isEmpty() || nombre.compare(QLatin1String("rowguid"), Qt::CaseInsensitive) == 0 ||
            Ignorados.contains(nombre, Qt::CaseInsensitive))
            continue;
        QString valor = par.mid(igual + 1);
        // Must come before the column lookup: names such as Linea are real columns too, and would
        // otherwise be listed twice in the insert, once as its key and once as a value. A repeated
        // special name keeps its last text, while a repeated column is an error.
        if (Especiales.contains(nombre, Qt::CaseInsensitive)) {
            r.especiales.insert(nombre.toLower(), valor);
            continue;
        }
        const auto columna = Columnas.constFind(nombre.toLower());
        if (columna == Columnas.constEnd())
            throw EGeneracion(QStringLiteral("El campo %1 no existe en la tabla %2").arg(nombre, Tabla));
        if (r.columnas.contains(columna->name, Qt::CaseInsensitive))
            throw EGeneracion(QStringLiteral("El campo %1 está repetido").arg(nombre));
        // Undoes the mark that ValorTexto puts in place of a line break. With an empty ConSaltos
        // nothing matches, as the name is not empty at this point.
        if (nombre.compare(ConSaltos, Qt::CaseInsensitive) == 0)
            valor.replace(QStringLiteral("·"), QStringLiteral("\r\n"));
        // Takes the catalogue's spelling, not the text's. SentenciaInsercion joins these names
        // straight into the SQL, so nothing but a looked-up name may enter this list.
        r.columnas << columna->name;
        r.valores << ValorColumna(*columna, valor);
    }
    return r;
}

// Accepts both kinds of line break and drops empty lines, so a trailing break adds no record. A
// line holding only blanks is kept.
QStringList LineasTexto(const QString& Texto)
{
    QString t = Texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lineas = t.split(QLatin1Char('\n'));
    lineas.removeAll(QString());
    return lineas;
}

// "INSERT INTO T (Clave, a, b) VALUES ($Clave$, ?, ?)".
QString SentenciaInsercion(const QString& Tabla, const QString& Clave, const QStringList& Columnas)
{
    QString sql = QStringLiteral("INSERT INTO %1 (%2").arg(Tabla, Clave);
    for (const QString& c : Columnas)
        sql += QStringLiteral(", ") + c;
    // The key is no bound value but a mark between dollar signs. DoInsertarRegistro is given the
    // same mark and the first number to try, so both spellings must agree.
    sql += QStringLiteral(") VALUES ($%1$").arg(Clave);
    for (int i = 0; i < Columnas.size(); ++i)
        sql += QStringLiteral(", ?");
    return sql + QLatin1Char(')');
}

// A missing or blank text gives 0 with Presente false, while a written "0" gives 0 with Presente
// true; callers need the flag to tell them apart. Any other text that is no integer ends the
// generation.
int EnteroEspecial(const TRegistro& r, const char* Nombre, bool& Presente)
{
    const QString texto = r.especiales.value(QString::fromLatin1(Nombre).toLower());
    Presente = !texto.trimmed().isEmpty();
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (Presente && !ok)
        throw EGeneracion(QStringLiteral("El valor '%1' de %2 no es un número").arg(texto, QLatin1String(Nombre)));
    return n;
}

// DoInsertarRegistro answers with either the number it used or an error message in the same
// string; this test separates the two.
bool EsNumero(const QString& Texto)
{
    bool ok = false;
    Texto.toInt(&ok);
    return ok;
}

// These names must match the ones PostprocesarAlbaran tests. GenerarAlbaran passes on only the
// steps listed, so a new step has to be added in both places.
const QStringList kPasosPostproceso = {QStringLiteral("CalcularComisiones"), QStringLiteral("AsignarEmbalajeYTransporte"),
                                       QStringLiteral("RegenerarMovimientosMontaje")};
} // namespace

// Creates a note with its lines, or adds lines to an existing note when DatosCabecera is empty;
// then the first line names the note. Returns the note's number, or 0 on failure. Options are
// found as substrings. With a header and no lines, the header alone is written.
int TMDFacturacion::GenerarAlbaran(const QString& DatosCabecera, const QString& DatosLineas, const QString& Opciones)
{
    const bool silenciosa = Opciones.contains(QLatin1String("Silenciosa"));
    AsegurarTabla(QStringLiteral("ALBARAN"));
    AsegurarTabla(QStringLiteral("LALBARAN"));
    // One transaction spans the header, the lines, their stock movements and the follow-up steps,
    // so a failure in any of them takes back the whole note.
    TTransaccion t(m_db);
    try {
        const TColumnas columnasLinea = ColumnasTabla(Conexion(), QStringLiteral("LALBARAN"));
        QVariant cliente, fecha, hora;
        int albaran = 0, desplazamiento = 0;
        const QStringList lineas = LineasTexto(DatosLineas);

        if (!LineasTexto(DatosCabecera).isEmpty()) {
            const TRegistro cabecera =
                LeerRegistro(LineasTexto(DatosCabecera), ColumnasTabla(Conexion(), QStringLiteral("ALBARAN")),
                             QStringLiteral("ALBARAN"), {QStringLiteral("NumeroAlbaran")}, {}, QStringLiteral("Observaciones"));
            bool presente = false;
            // A number in the text is only where the insert starts; without one a new number is
            // asked for, and a negative answer means there is none.
            int inicio = EnteroEspecial(cabecera, "NumeroAlbaran", presente);
            if (!presente && (inicio = NuevoNumeroAlbaran(0)) < 0)
                throw EGeneracion(QStringLiteral("No se puede numerar el albarán"));
            const QString respuesta = TModuloDatos::DoInsertarRegistro(
                Conexion(), SentenciaInsercion(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), cabecera.columnas),
                QStringLiteral("$NumeroAlbaran$"), inicio, cabecera.valores);
            if (!EsNumero(respuesta))
                throw EGeneracion(QStringLiteral("Se ha producido un error insertando el registro de Albarán. Mensaje: ") +
                                  respuesta);
            // The number comes from the answer, not from inicio, because the insert may have
            // settled on another one. Lines and movements must hang from the number really
            // written.
            albaran = respuesta.toInt();
            // Kept for all the lines and movements below, so they agree with the header whatever
            // the line texts say.
            cliente = cabecera.Valor(QStringLiteral("CodigoCliente"));
            fecha = cabecera.Valor(QStringLiteral("Fecha"));
            hora = cabecera.Valor(QStringLiteral("Hora"));
        } else {
            // If there are no lines either, this reads an empty text, NumeroAlbaran is not
            // present, and the generation ends below with the message that the note does not
            // exist.
            const TRegistro primera = LeerRegistro(lineas.value(0).split(QLatin1Char('|')), columnasLinea,
                                                   QStringLiteral("LALBARAN"),
                                                   {QStringLiteral("NumeroAlbaran"), QStringLiteral("Linea")}, {}, {});
            bool presente = false;
            albaran = EnteroEspecial(primera, "NumeroAlbaran", presente);
            const TSqlResult nota = Ejecutar(
                QStringLiteral("SELECT CodigoCliente, Fecha, Hora FROM ALBARAN WHERE NumeroAlbaran = ?"), {albaran});
            if (!nota.ok)
                throw EGeneracion(nota.error);
            if (!presente || nota.rows.isEmpty())
                throw EGeneracion(QStringLiteral("¡ El albarán %1 no existe !").arg(albaran));
            cliente = nota.rows[0][0];
            fecha = nota.rows[0][1];
            hora = nota.rows[0][2];
            // Lines numbered from 1 again follow the note's last user line.
            const int linea = EnteroEspecial(primera, "Linea", presente);
            // The four values follow the order of the question marks in the text: the first two
            // belong to the inner MAX, the last two to the outer count.
            const TSqlResult existe = Ejecutar(
                QStringLiteral("SELECT COUNT(*), (SELECT MAX(Linea) FROM LALBARAN WHERE NumeroAlbaran = ? AND "
                               "Linea <= ?) FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?"),
                {albaran, kUltimaLineaUsuario, albaran, linea});
            if (!existe.ok)
                throw EGeneracion(existe.error);
            if (presente && existe.rows.value(0).value(0).toInt() > 0)
                desplazamiento = existe.rows[0][1].toInt();
        }

        int anterior = 0;
        for (const QString& texto : lineas) {
            TRegistro linea = LeerRegistro(texto.split(QLatin1Char('|')), columnasLinea, QStringLiteral("LALBARAN"),
                                           {QStringLiteral("Linea")},
                                           {QStringLiteral("CodigoCliente"), QStringLiteral("NumeroAlbaran")},
                                           QStringLiteral("DescripcionAmpliada"));
            // Added after the reading, which dropped both names from the text, so neither column
            // appears twice and a line cannot point to another note or customer.
            linea.columnas << QStringLiteral("NumeroAlbaran") << QStringLiteral("CodigoCliente");
            linea.valores << albaran << cliente;
            bool presente = false;
            const int dada = EnteroEspecial(linea, "Linea", presente);
            const int inicio = presente ? dada + desplazamiento : std::max(anterior, 1);
            if (inicio < 1 || inicio > kUltimaLineaUsuario)
                throw EGeneracion(QStringLiteral("El número de línea %1 no es válido").arg(inicio));
            // A line moves up to the last user number at most, never into the generated lines.
            const QString respuesta = TModuloDatos::DoInsertarRegistro(
                Conexion(), SentenciaInsercion(QStringLiteral("LALBARAN"), QStringLiteral("Linea"), linea.columnas),
                QStringLiteral("$Linea$"), inicio, linea.valores,
                QStringLiteral("MaxIteraciones=%1").arg(kUltimaLineaUsuario - inicio + 1));
            if (!EsNumero(respuesta))
                throw EGeneracion(
                    QStringLiteral("Se ha producido un error insertando el registro de Línea de Albarán. Mensaje: ") +
                    respuesta);
            // The number really used, needed both for this line's movement and as the start of the
            // next unnumbered line.
            anterior = respuesta.toInt();

            QString movimiento;
            // Builds the movement as one "Name=Value" pair per line, the form in which
            // InsertarMovimientoAlbaran receives it.
            const auto dato = [&](const char* nombre, const QVariant& valor) {
                movimiento += QLatin1String(nombre) + QLatin1Char('=') + ValorATexto(valor) + QStringLiteral("\r\n");
            };
            dato("NumeroAlbaran", albaran);
            dato("Linea", anterior);
            dato("CodigoCliente", cliente);
            dato("Fecha", fecha);
            dato("Hora", hora);
            for (const char* c : {"CodigoArticulo", "CodigoAlmacenSalida", "NumeroLote", "Version", "Ubicacion",
                                  "Cantidad", "Cantidad2"})
                dato(c, linea.Valor(QString::fromLatin1(c)));
            // Movements written here carry no price: the ledger values sales at cost.
            const QString numero = InsertarMovimientoAlbaran(movimiento, QStringLiteral("ExcluirMovimientosMontaje"));
            if (numero.startsWith(QLatin1String("Error")))
                throw EGeneracion(QStringLiteral("¡ Movimiento no registrado ! ") + numero);
        }

        // Passes on only the known steps, so other options such as "Silenciosa" do not reach the
        // follow-up. The steps run before the commit: an error in one of them also undoes the
        // note.
        QStringList pasos;
        for (const QString& paso : kPasosPostproceso)
            if (Opciones.contains(paso))
                pasos << paso;
        if (!pasos.isEmpty()) {
            const QString error = PostprocesarAlbaran(albaran, pasos.join(QLatin1Char(',')));
            if (!error.isEmpty())
                throw EGeneracion(error);
        }
        // A refused commit is thrown too, so it takes the same road as the other failures: marked
        // as failed, reported, and answered with 0.
        if (!t.Confirmar())
            throw EGeneracion(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
        return albaran;
    } catch (const EGeneracion& e) {
        // The transaction is marked as failed before the user is told, and even a silent caller
        // gets the 0.
        t.Fallar();
        if (!silenciosa)
            MensajeAviso(e.Texto());
        return 0;
    }
}

// Settles the freight kind and amount, net weight and package count of the header, all in one
// update. Returns an empty text on success. With "PortesSegunPedido" the kind comes from the
// orders or the note itself and no paid-carriage threshold applies; otherwise the customer's terms
// decide.
QString TMDFacturacion::AsignarEmbalajeYTransporte(int NumeroAlbaran, const QString& Opciones)
{
    const bool segunPedido = Opciones.contains(QLatin1String("PortesSegunPedido"));
    AsegurarTabla(QStringLiteral("LPACKING"));
    // Without the data module there is no general threshold, and 0 means none.
    const double desdeGeneral =
        ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("PortesPagadosDesdeVenta")).toDouble() : 0;
    // One read: the note's totals, its freight and its customer's (first row, tagged 0), and the
    // freight kinds of the orders it serves (the other rows, tagged 1). The totals are needed only
    // to compare the base with a paid-carriage threshold (the customer's, else the general one);
    // without one the header's write sums the weight itself.
    const TSqlResult leido = Ejecutar(
        QStringLiteral("SELECT 0, A.TipoPortes, A.ImportePortes, C.PortesPagadosDesde, C.TipoPortes, "
                       "C.ImportePortesPorDefecto, (SELECT COUNT(*) FROM LPACKING P WHERE P.NumeroAlbaran = "
                       "A.NumeroAlbaran), CASE WHEN ? = 1 AND (? = 1 OR COALESCE(C.PortesPagadosDesde, 0) > 0) THEN "
                       "dbo.fnTelvan_CalculaTotalesAlbaran(A.NumeroAlbaran, 'Todo') END FROM ALBARAN A "
                       "LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente WHERE A.NumeroAlbaran = ? "
                       "UNION ALL SELECT 1, K.TipoPortes, NULL, NULL, NULL, NULL, NULL, NULL FROM (SELECT DISTINCT "
                       "P.TipoPortes FROM LALBARAN LA INNER JOIN PEDIDO P ON P.NumeroRegistro = LA.NumeroRegistro "
                       "WHERE LA.NumeroAlbaran = ?) K"),
        {segunPedido ? 0 : 1, desdeGeneral > 0 ? 1 : 0, NumeroAlbaran, NumeroAlbaran});
    if (!leido.ok)
        return QStringLiteral("No se pueden calcular los totales del albarán %1").arg(NumeroAlbaran);
    // A UNION ALL promises no order, so the note's row is found by its tag and not by its
    // position.
    const auto nota = std::find_if(leido.rows.cbegin(), leido.rows.cend(),
                                   [](const QVector<QVariant>& f) { return f.value(0).toInt() == 0; });
    if (nota == leido.rows.cend())
        return QStringLiteral("¡ El albarán %1 no existe !").arg(NumeroAlbaran);
    // Without the tag the positions are: 0 and 1 the note's freight kind and amount, 2 the
    // customer's threshold, 3 and 4 the customer's kind and default amount, 5 the count of packing
    // rows, 6 the totals. A change in the SELECT moves these indexes.
    const QVector<QVariant> n = nota->mid(1);
    std::array<double, 24> totales{};
    LeerTotalesAlbaran(n[6].toString(), totales);
    const double base = totales[5], pesoNeto = totales[8];

    QStringList tiposPedidos;
    for (const auto& p : leido.rows)
        if (p.value(0).toInt() == 1)
            tiposPedidos << TextoValor(p[1]).trimmed();
    const bool enFactura = tiposPedidos.contains(QStringLiteral("En Factura"));
    // One note cannot mix orders with invoiced freight and orders with another kind. The header is
    // then left as it was, weight and packages included; a silent caller gets an empty text, so
    // for it this is no error.
    if (enFactura && tiposPedidos.size() > 1)
        return Opciones.contains(QLatin1String("Silenciosa")) ? QString() : QStringLiteral("Portes incompatibles");
    QString tipo = enFactura ? QStringLiteral("En Factura") : TextoValor(n[0]).trimmed();
    TImporte importe = TImporte::DeVariant(n[1]);
    double desde = n[2].toDouble();
    const QString tipoCliente = TextoValor(n[3]).trimmed();
    const QString tipoGeneral = ModuloDatos ? ValorATexto(ModuloDatos->ParamGeneral(QStringLiteral("TipoPortesVenta"))).trimmed()
                                            : QString();
    // Replaces the kind taken from the orders or the note, but importe still holds the note's
    // amount until the threshold rules below change it.
    if (!segunPedido)
        tipo = tipoCliente;
    // The general terms step in only when both kind and threshold are missing. A customer with a
    // threshold of 300 and no kind keeps the 300 and the empty kind.
    if (tipo.isEmpty() && desde == 0) {
        tipo = tipoGeneral;
        desde = desdeGeneral;
    }
    if (!segunPedido && desde > 0) {
        // Reaching the threshold is enough: with 300, a base of 300 is carriage paid with amount
        // 0, while 299.99 goes to the branch below.
        if (base >= desde) {
            tipo = QStringLiteral("Pagados");
            // Needed when lines were removed or reduced: a note that had become "Pagados" must
            // lose that state. A note with any other kind keeps its amount.
            importe = TImporte();
        } else if (tipo == QLatin1String("Pagados") || TextoValor(n[0]).trimmed() == QLatin1String("Pagados")) {
            // Below the threshold again: the customer's own freight, with its amount.
            tipo = tipoCliente.isEmpty() ? tipoGeneral : tipoCliente;
            importe = tipo == QLatin1String("En Factura") ? TImporte::DeVariant(n[4]) : TImporte();
        }
    }
    // With a packing list the package count is the packing list's.
    const QString bultos = n[5].toInt() > 0 ? QString()
                                            : QStringLiteral(", NumeroBultos = (SELECT SUM(NumeroBultos) FROM LALBARAN "
                                                             "WHERE NumeroAlbaran = ?)");
    // The values must follow the order of the question marks: kind, amount, weight if it was read,
    // the note for the package sum if there is one, and the note for the WHERE. Each condition
    // matches the one that puts its mark into the SQL.
    QVariantList valores{tipo, importe.AVariant()};
    if (!n[6].isNull())
        valores << pesoNeto;
    if (!bultos.isEmpty())
        valores << NumeroAlbaran;
    valores << NumeroAlbaran;
    const QString peso = n[6].isNull() ? QStringLiteral("dbo.fnTelvan_PesoNetoAlbaran(NumeroAlbaran)") : QStringLiteral("?");
    // The header's write fails alone whatever rule the caller's road runs: another workstation
    // holding the header makes it fail, and its callers go on with a warning.
    const TStatementsFailAlone sola;
    const TSqlResult r = Ejecutar(QStringLiteral("UPDATE ALBARAN SET TipoPortes = ?, ImportePortes = ?, PesoNeto = ") +
                                      peso + bultos + QStringLiteral(" WHERE NumeroAlbaran = ?"),
                                  valores);
    if (!r.ok)
        return r.error;
    return r.rowsAffected == 1 ? QString() : QStringLiteral("¡ El albarán %1 no existe !").arg(NumeroAlbaran);
}

// Runs the chosen steps in a fixed order, whatever their order in Opciones, and goes on after a
// failing one so that the answer gathers all the messages. A single message undoes the work of
// every step. Returns an empty text on success.
QString TMDFacturacion::PostprocesarAlbaran(int NumeroAlbaran, const QString& Opciones)
{
    TTransaccion t(m_db);
    QStringList mensajes;
    try {
        if (Opciones.contains(QLatin1String("CalcularComisiones")))
            mensajes << CalcularComisionesAlbaran(NumeroAlbaran);
        // Passes "Silenciosa" so that orders with incompatible freight leave the header alone
        // instead of undoing the other steps.
        if (Opciones.contains(QLatin1String("AsignarEmbalajeYTransporte")))
            mensajes << AsignarEmbalajeYTransporte(NumeroAlbaran, QStringLiteral("Silenciosa"));
        if (Opciones.contains(QLatin1String("RegenerarMovimientosMontaje")))
            mensajes << RegenerarMovimientosMontaje(NumeroAlbaran);
    } catch (const std::exception& e) {
        mensajes << QString::fromUtf8(e.what());
    }
    // Steps answer with an empty text when they succeed, so what remains after this is failures
    // only.
    mensajes.removeAll(QString());
    if (mensajes.isEmpty())
        return t.Confirmar() ? QString() : QStringLiteral("Error: ¡ La transacción no ha sido completada !");
    t.Fallar();
    // Removes the prefix, 7 characters long, from each message so that it stands once in the
    // answer: "Error: A" and "B" become "Error: A,B".
    for (QString& m : mensajes)
        if (m.startsWith(QLatin1String("Error: ")))
            m = m.mid(7);
    return QStringLiteral("Error: ") + mensajes.join(QLatin1Char(','));
}

// The agent's commission of every line of the note, from the stock module's rules.
QString TMDFacturacion::CalcularComisionesAlbaran(int NumeroAlbaran)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return QStringLiteral("El módulo de almacén no está disponible");
    const TSqlResult lineas = Ejecutar(
        QStringLiteral("SELECT L.Linea, L.CodigoArticulo, L.Cantidad, A.CodigoCliente, A.CodigoAgente, A.Fecha "
                       "FROM LALBARAN L LEFT JOIN ALBARAN A ON A.NumeroAlbaran = L.NumeroAlbaran "
                       "WHERE L.NumeroAlbaran = ? ORDER BY L.Linea"),
        {NumeroAlbaran});
    if (!lineas.ok)
        return lineas.error;
    for (const QVector<QVariant>& l : lineas.rows) {
        const QString articulo = TextoValor(l[1]);
        const double comision =
            almacen->ComisionVenta(l[3].toInt(), l[4].toInt(), articulo, l[2].toDouble(), l[5].toDateTime());
        const TSqlResult r = Ejecutar(
            QStringLiteral("UPDATE LALBARAN SET TipoComision = ?, Comision = ? WHERE NumeroAlbaran = ? AND Linea = ?"),
            {almacen->TipoComisionVenta(articulo), comision, NumeroAlbaran, l[0]});
        // A count other than 1 means that the line read above is no longer there to be written,
        // which counts as a failure even without a database error.
        if (!r.ok || r.rowsAffected != 1)
            return QStringLiteral("No se ha podido grabar la comisión de la línea %1. %2").arg(l[0].toInt()).arg(r.error);
    }
    return {};
}

namespace
{
// A value as it goes into a record text: numbers in the Spanish format without exponent, and
// nothing that would end the pair or the line it stands in.
QString ValorTexto(const QVariant& Valor)
{
    // Doubles go through TImporte because ValorColumna reads numeric columns back with
    // TImporte::Leer.
    QString texto = Valor.typeId() == QMetaType::Double ? TImporte::DeDouble(Valor.toDouble()).Texto() : ValorATexto(Valor);
    // The pair must be replaced before the single characters, or it would become two blanks:
    // "a\r\nb" gives "a·b", while a lone "\n" gives a blank.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("·"));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A "|" would split the line's record into a further pair. This change is lasting:
    // LeerRegistro does not turn "¦" back.
    return texto.replace(QLatin1Char('|'), QStringLiteral("¦"));
}

// The name goes in as it is; an "=" in the value does no harm, since the reading splits at the
// first one.
QString Par(const QString& Nombre, const QVariant& Valor) { return Nombre + QLatin1Char('=') + ValorTexto(Valor); }

// Each name is selected from CLIENTE and, unless the loop in GenerarAlbaran renames it, written to
// the ALBARAN column of the same name. A new entry must exist in both tables or get its own case
// there, or the whole note is refused.
const char* const kCamposCliente[] = {
    "CodigoAgente", "CodigoResponsableCuenta", "CodigoFPago", "CodigoMoneda", "Nombre", "RazonSocial", "Direccion",
    "CodigoPostal", "Poblacion", "Provincia", "Pais", "CodigoPais", "CIF", "DtoPPago", "RgoFinanciacion",
    "DtoComercial", "TipoPortes", "ImportePortesPorDefecto", "CodigoAgrupacion", "CodigoEntidad", "CodigoSucursal",
    "DigitosControl", "NumeroCuenta", "Incoterms", "CodigoTransporte", "Reexpedidor", "CodigoReexpedidor",
    "CodigoAlmacenConsignacion"};
} // namespace

// Gives code outside this unit the same replacements as the texts built in it, so its records can
// be read by LeerRegistro.
QString TMDFacturacion::ParRegistro(const QString& Nombre, const QVariant& Valor)
{
    return Par(Nombre, Valor);
}

// Builds the header and line texts from the customer's terms and a list of articles, then leaves
// all writing to the other GenerarAlbaran. Returns its number, or 0 without a message when the
// stock module, the series, a note number or the customer query fails.
int TMDFacturacion::GenerarAlbaran(int CodigoCliente, int CodigoSerie, const QString& SuPedido,
                                   const QString& DatosArticulo)
{
    TMDAlmacen* almacen = MDAlmacen();
    const int numero = NuevoNumeroAlbaran(CodigoSerie);
    const TSqlResult serie =
        Ejecutar(QStringLiteral("SELECT Codigo, FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"), {CodigoSerie});
    if (!almacen || !serie.ok || serie.rows.isEmpty() || numero == -1)
        return 0;
    const QString modalidad = TextoValor(serie.rows[0][2]).trimmed();
    // With warehouse control off the warehouse stays empty, and the lines are written with an
    // empty CodigoAlmacenSalida.
    const QString almacenSalida =
        almacen->Parametros().ControlAlmacenes == QLatin1String("SI")
            ? TextoValor(Valor(QStringLiteral(
                             "SELECT TOP 1 AlmacenSalida FROM PARAALMA ORDER BY IdRegistro")))
                  .trimmed()
            : QString();
    const auto general = [](const char* Nombre) {
        return ModuloDatos ? ValorATexto(ModuloDatos->ParamGeneral(QString::fromLatin1(Nombre))).trimmed() : QString();
    };
    const QDateTime ahora = QDateTime::currentDateTime();
    // Date and time go into separate columns: Fecha gets today at midnight, and Hora the current
    // time on the date of FechaVacia.
    const QDateTime hoy(ahora.date(), QTime(0, 0));

    QStringList cabecera{Par(QStringLiteral("NumeroAlbaran"), numero), Par(QStringLiteral("Fecha"), hoy),
                         Par(QStringLiteral("Hora"), QDateTime(FechaVacia().date(), ahora.time())),
                         Par(QStringLiteral("CodigoCliente"), CodigoCliente), Par(QStringLiteral("SuPedido"), SuPedido)};
    QStringList columnas;
    for (const char* c : kCamposCliente)
        columnas << QString::fromLatin1(c);
    const TSqlResult cliente = Ejecutar(
        QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM CLIENTE WHERE Codigo = ?"),
        {CodigoCliente});
    // Only a failed query stops the generation. A customer that is not found goes on without the
    // copied fields, with agent 0, currency 0 and exchange rate 1.
    if (!cliente.ok)
        return 0;
    int agente = 0, moneda = 0;
    double cambio = 1;
    if (!cliente.rows.isEmpty()) {
        const QVector<QVariant>& c = cliente.rows[0];
        // Finds the value by its place in columnas, so it may be asked only for names listed in
        // kCamposCliente; any other would give index -1.
        const auto campo = [&](const char* Nombre) { return c[columnas.indexOf(QString::fromLatin1(Nombre))]; };
        agente = campo("CodigoAgente").toInt();
        moneda = campo("CodigoMoneda").toInt();
        const QVariant cambioMoneda = Valor(QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"), {moneda});
        // A currency without a rate counts as 1, so prices stay unchanged.
        cambio = cambioMoneda.isNull() ? 1 : cambioMoneda.toDouble();
        const QString tipoPortes = TextoValor(campo("TipoPortes")).trimmed();
        const int formaPago = serie.rows[0][1].toInt();
        for (const QString& n : columnas) {
            if (n == QLatin1String("CodigoFPago"))
                cabecera << Par(n, formaPago != 0 ? QVariant(formaPago) : campo("CodigoFPago"));
            else if (n == QLatin1String("CodigoMoneda"))
                cabecera << Par(n, moneda) << Par(QStringLiteral("Cambio"), cambio);
            else if (n == QLatin1String("TipoPortes"))
                cabecera << Par(n, tipoPortes.isEmpty() ? general("TipoPortesVenta") : tipoPortes);
            else if (n == QLatin1String("ImportePortesPorDefecto"))
                cabecera << Par(QStringLiteral("ImportePortes"), tipoPortes == QLatin1String("En Factura")
                                                                     ? campo("ImportePortesPorDefecto").toDouble()
                                                                     : 0.0);
            else if (n == QLatin1String("CodigoAlmacenConsignacion")) {
                if (!TextoValor(campo(n.toLatin1().constData())).trimmed().isEmpty())
                    cabecera << Par(QStringLiteral("CodigoAlmacenEntrada"), campo(n.toLatin1().constData()));
            } else
                cabecera << Par(n, campo(n.toLatin1().constData()));
        }
    }
    cabecera << Par(QStringLiteral("PorcentajeIVAPortes"), almacen->PorcentajeIVAPortes(CodigoCliente, modalidad))
             << Par(QStringLiteral("PorcentajeRgoPortes"), almacen->PorcentajeRgoPortes(CodigoCliente, modalidad))
             << QStringLiteral("Observaciones=");

    // Articles may be separated by "·" or by line breaks, each as article|description|quantity:
    // "A1|Tornillo|2·A2|Tuerca|4" gives two lines.
    QString articulos = DatosArticulo;
    articulos.replace(QStringLiteral("·"), QStringLiteral("\r\n"));
    QStringList lineas;
    int k = 0;
    for (const QString& texto : LineasTexto(articulos)) {
        const QString articulo = texto.section(QLatin1Char('|'), 0, 0);
        const double cantidad = TextoANumero(texto.section(QLatin1Char('|'), 2, 2));
        const QVariant espec = almacen->MirarEspecificacionCliente(
            CodigoCliente, articulo, QStringLiteral("Descripcion;DescripcionAmpliada;Version"));
        // The positions follow the names requested above: 0 description, 1 extended description, 2
        // version. A missing one gives an empty value.
        const QVariantList e = espec.toList();
        const QVariantList precio =
            almacen->MirarEspecificacionRangoCliente(CodigoCliente, articulo, hoy, cantidad, cambio).toList();
        const bool alternativa = almacen->TieneUnidadAlternativa(articulo, QStringLiteral("Venta"));
        const double cantidad2 =
            alternativa ? almacen->ConvertirCantidad(cantidad, articulo, QStringLiteral("VentaAMedida")) : 0;
        // The amount is worked out on the converted quantity when the article has an alternative
        // unit but its tariffs are not in that unit. If 10 convert to 25, the base is 25, or 10
        // when the tariffs are in the alternative unit.
        const double base =
            alternativa && !almacen->TieneTarifasEnUnidadAlternativa(articulo, QStringLiteral("Venta")) ? cantidad2
                                                                                                          : cantidad;
        // Position 0 is the price and 1 to 3 the discounts; with no price found, all of them read
        // as 0.
        const auto p = [&](int i) { return precio.value(i).toDouble(); };
        const TImporte importe = almacen->CalculaImporteLinea(base, p(0), p(1), p(2), p(3), moneda);
        // NumeroAlbaran is dropped when the line is read, so the line follows the number the
        // header really got. Linea counts from 1, and as a header is given no offset is added.
        QStringList pares{Par(QStringLiteral("NumeroAlbaran"), numero), Par(QStringLiteral("Linea"), ++k),
                          Par(QStringLiteral("CodigoAlmacenSalida"), almacenSalida),
                          Par(QStringLiteral("CodigoArticulo"), articulo),
                          Par(QStringLiteral("Descripcion"),
                              espec.isNull() ? QVariant(texto.section(QLatin1Char('|'), 1, 1)) : e.value(0))};
        if (general("IncorporarDAmpliadaVenta") == QLatin1String("SI"))
            pares << Par(QStringLiteral("DescripcionAmpliada"), e.value(1));
        pares << Par(QStringLiteral("Cantidad"), cantidad) << Par(QStringLiteral("Precio"), p(0))
              << Par(QStringLiteral("Dto1"), p(1)) << Par(QStringLiteral("Dto2"), p(2))
              << Par(QStringLiteral("Dto3"), p(3)) << Par(QStringLiteral("Importe"), importe.ADouble())
              << Par(QStringLiteral("PorcentajeIVA"), almacen->PorcentajeIVAVenta(CodigoCliente, articulo, modalidad))
              << Par(QStringLiteral("PorcentajeRgo"), almacen->PorcentajeRgoVenta(CodigoCliente, articulo, modalidad))
              << QStringLiteral("NumeroLote=")
              << Par(QStringLiteral("Comision"), almacen->ComisionVenta(CodigoCliente, agente, articulo, cantidad, hoy))
              << Par(QStringLiteral("Version"), e.value(2))
              << Par(QStringLiteral("TipoComision"), almacen->TipoComisionVenta(articulo))
              << Par(QStringLiteral("Cantidad2"), cantidad2)
              << Par(QStringLiteral("Ubicacion"), almacen->UbicacionSalidaAlmacen(almacenSalida));
        lineas << pares.join(QLatin1Char('|'));
    }
    // With empty options no follow-up step runs and failures are shown to the user. With no
    // articles the note is created with its header alone.
    return GenerarAlbaran(cabecera.join(QStringLiteral("\r\n")), lineas.join(QStringLiteral("\r\n")), {});
}
