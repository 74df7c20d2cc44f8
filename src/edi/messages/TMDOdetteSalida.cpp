// The writers of outgoing EDI messages (order responses and invoices) and their field
// vocabularies, on the template interpreter every writer shares.
#include "edi/messages/TMDOdette.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/MascarasFormato.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/CamposSalidaEDI.h"
#include "edi/messages/PlantillaSalidaEDI.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{

// (Campo: a column's name, or the column itself for a field read row after row.)
template <typename C> QString Texto35(const TFilaSalidaEDI& Fila, const C& Campo)
{
    // The cut counts QString characters from the left, after TextoSalidaEDI has given its text; a
    // value of 35 or fewer comes through whole.
    return TextoSalidaEDI(Fila, Campo).left(35);
}


// The fields of the address rows written as stored (the lists are built once, not per field).
const QStringList kCamposEmpresa = {QStringLiteral("CIF"), QStringLiteral("CodigoPostal"), QStringLiteral("Telefono")};
// Names that CampoDireccion must not answer for the "Proveedor" suffix. CampoComunSalida answers
// Nombre and RazonSocial itself, both from the company's RazonSocial, and PaisProveedor gets no
// answer from the address fields, since kCamposEmpresa does not list Pais either.
const QStringList kEmpresaSin35 = {QStringLiteral("Nombre"), QStringLiteral("RazonSocial"), QStringLiteral("Pais")};
const QStringList kCamposFactura = {QStringLiteral("CIF"), QStringLiteral("CodigoPostal")};
// CodigoPais is listed for the delivery address only. The customer's CodigoPais has a branch of
// its own in CampoFacturaEDI, because kCamposEmpresa does not carry it.
const QStringList kCamposEnvio = {QStringLiteral("CodigoPostal"), QStringLiteral("CodigoPais")};

// The line's article, read once a run: the columns its readers take (the units, the EAN code,
// the net mass, the version and the quantity a package); no field reads it by a name a template
// gives, so a reader of another column adds it here.
const QString kColumnasArticuloSalida =
    QStringLiteral("Codigo, UnidadMedida, UnidadAlternativaVenta, CodigoEAN, MasaNeta, Version, CantidadPorEnvase");
// This text is also the key under which article rows are kept, so it must equal, character for
// character, the one-key statement RecordarFilasJuntasSalida builds from the same columns. If they
// differ, the rows read together are never found and each article is read again alone. It must
// stay below kColumnasArticuloSalida, as constants of one source are initialised in the order they
// are defined.
const QString kArticuloSalida = QStringLiteral("SELECT %1 FROM ARTICULO WHERE Codigo = ?").arg(kColumnasArticuloSalida);

// Unlike the fields that go through Texto35, the result is not cut to 35, whichever of the two
// columns gives it.
QString RazonSocialONombre(const TFilaSalidaEDI& Fila)
{
    const QString r = TextoSalidaEDI(Fila, QStringLiteral("RazonSocial"));
    return r.isEmpty() ? TextoSalidaEDI(Fila, QStringLiteral("Nombre")) : r;
}

// A number through its picture, with the decimal point the messages use.
QString NumeroPunto(double Valor, const QString& Plantilla)
{
    // The replacement is done on the finished text, so 12,50 becomes 12.50 whichever separator the
    // formatting used. Every comma is replaced, not just the decimal one.
    return FieldText::FormatFloat(Plantilla, Valor).replace(QLatin1Char(','), QLatin1Char('.'));
}


// A whole number through a printf-like pattern; without one, its text.
QString EnteroPatron(qint64 Valor, const QString& Plantilla)
{
    // An empty pattern is handled here and does not reach FormatearPatronPrintf, so a template
    // that gives no format still gets the plain digits.
    return Plantilla.isEmpty() ? QString::number(Valor) : FormatearPatronPrintf(Plantilla, QVariant(Valor));
}

// Maps the stored unit to one of three codes, ignoring case and outer blanks: " kg " gives KGM and
// "lt" gives LTR. Whatever is not a listed spelling of kilogram or litre, an empty unit included,
// comes out as PCE, so a new unit needs its own branch here.
QString NormalizarUnidad(const QString& Unidad)
{
    const QString u = Unidad.trimmed().toUpper();
    if (u == QLatin1String("K") || u == QLatin1String("KG") || u == QLatin1String("KIL") || u == QLatin1String("KGM"))
        return QStringLiteral("KGM");
    if (u == QLatin1String("L") || u == QLatin1String("LT") || u == QLatin1String("LIT") || u == QLatin1String("LTR"))
        return QStringLiteral("LTR");
    return QStringLiteral("PCE");
}

// The row of the run's data a field reads.
using TFilaDatosSalida = TFilaSalidaEDI TDatosSalidaEDI::*;

// A field read from one row as stored, under another name (Tal: field to column).
TCampoSalidaEDI CampoDeFila(const QString& NombreCampo, TFilaDatosSalida Fila, const QHash<QString, QString>& Tal)
{
    // An empty result means "not mine": callers test it and go on to the next group of names. That
    // is why the look-up is done when the name is resolved and not when the field is written.
    const auto columna = Tal.constFind(NombreCampo);
    if (columna == Tal.constEnd())
        return {};
    // Fila is a pointer to a member of the run's data, not a row. The closure therefore reads
    // whatever row is current when it is written, and one resolved field serves all the lines as
    // Datos.Linea changes.
    return [Fila, c = TColumnaSalidaEDI(*columna)](const QString&, TDatosSalidaEDI& Datos) {
        return TextoSalidaEDI(Datos.*Fila, c);
    };
}

// The address fields of a row under a suffix ("Pedido", "Envio", "Factura"...): Nombre and the
// address lines cut to 35 (Sin35 leaves some out), RazonSocial (or Nombre), and those of Tal as
// stored.
TCampoSalidaEDI CampoDireccion(const QString& NombreCampo, const QString& Sufijo, TFilaDatosSalida Fila,
                               const QStringList& Tal, const QStringList& Sin35 = {})
{
    // The suffix selects the row and the rest of the name is the column: NombreEnvio with suffix
    // "Envio" reads Nombre. A name may end in the suffix and still not be an address field, such
    // as NumeroFactura with "Factura", whose base "Numero" is in no list; it gets the empty result
    // and the caller's later branches see it.
    if (!NombreCampo.endsWith(Sufijo))
        return {};
    const QString base = NombreCampo.chopped(Sufijo.size());
    static const QStringList cortados = {QStringLiteral("Nombre"), QStringLiteral("Direccion"),
                                         QStringLiteral("Poblacion"), QStringLiteral("Provincia"),
                                         QStringLiteral("Pais")};
    // RazonSocial is tested before Tal because of its fallback to Nombre. A base listed in Sin35
    // skips this branch and the next, and is then answered only if Tal lists it too.
    if (base == QLatin1String("RazonSocial") && !Sin35.contains(base))
        return [Fila](const QString&, TDatosSalidaEDI& Datos) { return RazonSocialONombre(Datos.*Fila); };
    if (cortados.contains(base) && !Sin35.contains(base))
        return [Fila, c = TColumnaSalidaEDI(base)](const QString&, TDatosSalidaEDI& Datos) { return Texto35(Datos.*Fila, c); };
    if (Tal.contains(base))
        return [Fila, c = TColumnaSalidaEDI(base)](const QString&, TDatosSalidaEDI& Datos) {
            return TextoSalidaEDI(Datos.*Fila, c);
        };
    return {};
}

// A number column of a row through the field's picture, with the messages' decimal point.
TCampoSalidaEDI NumeroDeFila(TFilaDatosSalida Fila, const QString& Columna)
{
    // The column is resolved once, when the field is built; the row and the picture are taken at
    // each writing.
    return [Fila, c = TColumnaSalidaEDI(Columna)](const QString& Plantilla, TDatosSalidaEDI& Datos) {
        return NumeroPunto(NumeroSalidaEDI(Datos.*Fila, c), Plantilla);
    };
}

// A field a vocabulary does not know: its name as written.
TCampoSalidaEDI CampoDesconocido(const QString& NombreCampo)
{
    // Returns a callable and not the empty result, so a vocabulary that ends here has an answer
    // for every name. ResolucionSalida relies on that, as it calls the field without testing it.
    return [NombreCampo](const QString&, TDatosSalidaEDI&) { return NombreCampo; };
}

// A date through its picture, formatted once a run for each value and picture: the lines of one
// delivery note all carry its date.
QString FechaSalida(TDatosSalidaEDI& Datos, const QVariant& Valor, const QString& Plantilla)
{
    // Zona starts at -1, a value no time spec has, so a text value and a date-time cannot share a
    // key. An empty text with the same picture as the instant 0 in local time differs in Zona, -1
    // against 0.
    TClaveFechaSalidaEDI clave{Plantilla, {}, 0, -1};
    if (Valor.typeId() == QMetaType::QDateTime) {
        const QDateTime f = Valor.toDateTime();
        clave.Instante = f.toMSecsSinceEpoch();
        // The time spec is part of the key because the same instant reads as different hours in
        // local time and in UTC; with the milliseconds alone, one would be given the other's text.
        clave.Zona = int(f.timeSpec());
    } else {
        // Any type other than QDateTime is told apart by its text alone.
        clave.Texto = Valor.toString();
    }
    // The picture is in the key as well, so a template may write one date in several formats in
    // the same run and each is formatted once.
    auto hallada = Datos.Fechas.constFind(clave);
    if (hallada == Datos.Fechas.constEnd())
        hallada = Datos.Fechas.insert(clave, FechaMascaraEDI(Valor, Plantilla));
    return *hallada;
}

// A date column of a row through the field's picture.
TCampoSalidaEDI FechaDeFila(TFilaDatosSalida Fila, const QString& Columna)
{
    // The column is read as a QVariant and not as text, so FechaSalida can tell a real date-time
    // from other values.
    return [Fila, c = TColumnaSalidaEDI(Columna)](const QString& Plantilla, TDatosSalidaEDI& Datos) {
        return FechaSalida(Datos, c.Valor(Datos.*Fila), Plantilla);
    };
}

} // namespace

// Returns the template text of one EDI configuration. Both a failed statement and an unknown code
// throw; the writers call this from inside the sections that EscribirMensajeSalida guards, so
// either failure ends as the returned error text and not as a message with no content.
QString TMDOdette::InstruccionesCfgEDI(const QString& CodigoCfgEDI) const
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Instrucciones FROM CFGEDI WHERE Codigo = ?"), {CodigoCfgEDI});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    if (r.rows.isEmpty())
        throw std::runtime_error(("No existe la configuración EDI " + CodigoCfgEDI).toStdString());
    return r.rows[0][0].toString();
}

namespace
{
// What a run keeps a look-up's row under: its statement and its values.
TClaveConsultaSalidaEDI ClaveSalida(const QString& Sql, const QVariantList& Valores)
{
    // Values are compared by their text, so the number 1 and the text "1" under the same statement
    // are one look-up. The statement is part of the key, so equal values asked of different tables
    // or columns stay apart.
    TClaveConsultaSalidaEDI clave{Sql, {}};
    clave.Valores.reserve(Valores.size());
    for (const QVariant& v : Valores)
        clave.Valores << v.toString();
    return clave;
}
} // namespace

// Gives the distinct article codes in order of first appearance, without the lines that have none:
// lines with A1, B2, A1 give A1, B2. The result fills Datos.Articulos, which decides what
// ArticuloSalida and EspecificacionSalida may read together.
QStringList ArticulosDeLineasSalida(const QList<TFilaSalidaEDI>& Lineas)
{
    QStringList articulos;
    QSet<QString> vistos;
    for (const TFilaSalidaEDI& l : Lineas) {
        const QString a = TextoSalidaEDI(l, QStringLiteral("CodigoArticulo"));
        if (!a.isEmpty() && !vistos.contains(a)) {
            vistos.insert(a);
            articulos << a;
        }
    }
    return articulos;
}

// Reads a row at most once a run for each statement and set of values. It is const for the module
// but writes to Datos, where the answers live, so they last as long as the run's data and a change
// made to the table meanwhile is not seen.
TFilaSalidaEDI TMDOdette::FilaSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores) const
{
    const TClaveConsultaSalidaEDI clave = ClaveSalida(Sql, Valores);
    const auto hallada = Datos.Consultas.constFind(clave);
    if (hallada != Datos.Consultas.constEnd())
        return *hallada;
    const TFilaSalidaEDI fila = FilaSalidaEDI(Conexion(), Sql, Valores);
    // The answer is kept whatever it holds, so a key without a row is not asked of the database
    // again for every line.
    Datos.Consultas.insert(clave, fila);
    return fila;
}

// A row read with others in one statement, kept as FilaSalida would have read it alone.
void TMDOdette::RecordarFilaSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores,
                                   const TFilaSalidaEDI& Fila) const
{
    // An entry already there under the same key is replaced. Sql must be the one-row statement the
    // later look-up will use, not the one that read the rows together.
    Datos.Consultas.insert(ClaveSalida(Sql, Valores), Fila);
}

// Rows of a table read together, a bound list of keys a statement, each kept as the look-up of
// its key alone would have read it; only a row whose key is one asked, spelt alike, is kept, and
// any other key is read alone when it is asked.
void TMDOdette::RecordarFilasJuntasSalida(TDatosSalidaEDI& Datos, const QString& Tabla, const QString& Columna,
                                          const QVariantList& Claves, const QString& Columnas) const
{
    // The statement that FilaSalida will be asked for later, built here only as a key and not run.
    // Its text must match the caller's own: the article's is kArticuloSalida, and the delivery
    // note's is the one in EscribirFacturaSalida.
    const QString sola = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(Columnas, Tabla, Columna);
    // The keys asked, as text, against which each row read is checked. A database may match keys
    // more loosely than a text comparison does, for instance ignoring case, and such a row would
    // be kept under a spelling nobody asked for.
    QSet<QString> pedidas;
    for (const QVariant& clave : Claves)
        pedidas.insert(clave.toString());
    for (const QVariantList& trozo : TrozosLista(Claves)) {
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                .arg(Columnas, Tabla, Columna, MarcadoresLista(int(trozo.size())));
        const QList<TFilaSalidaEDI> filas = FilasSalidaEDI(Conexion(), sql, trozo);
        for (const TFilaSalidaEDI& fila : filas) {
            // The key is taken back from the row itself, so Columnas has to include Columna; that
            // is why the article's list of columns begins with Codigo.
            const QVariant clave = fila.Valor(Columna);
            if (pedidas.contains(clave.toString()))
                RecordarFilaSalida(Datos, sola, {clave}, fila);
        }
    }
}

// The delivery notes of a run's lines, read together.
void TMDOdette::RecordarAlbaranesSalida(TDatosSalidaEDI& Datos, const QList<TFilaSalidaEDI>& Lineas) const
{
    // Collects each delivery note number once, leaving out lines without one. The keys go on as
    // the QVariant values read, while duplicates are found by their text, as in the kept look-ups.
    QVariantList numeros;
    QSet<QString> vistos;
    for (const TFilaSalidaEDI& l : Lineas) {
        const QVariant numero = l.Valor(QStringLiteral("NumeroAlbaran"));
        if (!numero.isNull() && !vistos.contains(numero.toString())) {
            vistos.insert(numero.toString());
            numeros << numero;
        }
    }
    RecordarFilasJuntasSalida(Datos, QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), numeros);
}

// The article's row. The first article asked has the rows of all the run's articles read
// together; any other article is read alone.
TFilaSalidaEDI TMDOdette::ArticuloSalida(TDatosSalidaEDI& Datos, const QString& CodigoArticulo)
{
    // Several fields of one line ask for the same article one after another, so the last row is at
    // hand without building a key. The flag tells "nothing seen yet" from an empty code: without
    // it, an empty code asked first would match the initial ArticuloVisto.
    if (Datos.HayArticuloVisto && Datos.ArticuloVisto == CodigoArticulo)
        return Datos.FilaArticuloVista;
    static const QString leidos = QStringLiteral("ArticulosSalida\x1f");
    // The joint read is done once a run, and only when the article asked is one of
    // Datos.Articulos. A code outside the list does not trigger it and leaves it available for the
    // next one that belongs.
    if (!Datos.Recordados.contains(leidos) && Datos.Articulos.contains(CodigoArticulo)) {
        // Marked before reading, and whatever the read finds: if some articles have no row, the
        // whole list is not read again for them.
        Datos.Recordados.insert(leidos, true);
        QVariantList codigos;
        for (const QString& a : std::as_const(Datos.Articulos))
            codigos << a;
        RecordarFilasJuntasSalida(Datos, QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), codigos,
                                  kColumnasArticuloSalida);
    }
    // After the joint read this finds the row among those kept; otherwise FilaSalida runs the
    // one-article statement and keeps its answer. A missing article thus takes one single look-up
    // at most.
    Datos.FilaArticuloVista = FilaSalida(Datos, kArticuloSalida, {CodigoArticulo});
    Datos.ArticuloVisto = CodigoArticulo;
    Datos.HayArticuloVisto = true;
    return Datos.FilaArticuloVista;
}

// The customer's specification of the article (MirarEspecificacionCliente's answer, a list by
// Campos). The first article asked has those of all the run's articles read together; what
// that read does not answer is looked up alone, as before.
QVariantList TMDOdette::EspecificacionSalida(TDatosSalidaEDI& Datos, int CodigoCliente, const QString& CodigoArticulo,
                                             const QString& Campos)
{
    // The answers are grouped by customer and by Campos, because the same article gives a
    // different list for other columns. This is a reference into the run's data, so nothing below
    // may add another entry to Especificaciones while it is in use.
    TDatosSalidaEDI::TEspecificaciones& leidas = Datos.Especificaciones[qMakePair(CodigoCliente, Campos)];
    if (!leidas.Juntas && Datos.Articulos.contains(CodigoArticulo)) {
        // Set before the read, so the joint question is asked once for this customer and these
        // columns even if it answers for none of the articles.
        leidas.Juntas = true;
        QList<QPair<int, QString>> pares;
        for (const QString& a : std::as_const(Datos.Articulos))
            pares << qMakePair(CodigoCliente, a);
        const auto juntas = Almacen().MirarEspecificacionesCliente(pares, Campos);
        // The customer is already in the outer key, so only the article of each pair is needed to
        // file its answer.
        for (auto it = juntas.constBegin(); it != juntas.constEnd(); ++it)
            leidas.PorArticulo.insert(it.key().second, *it);
    }
    // An article that the joint read left out is asked alone here and its answer is stored, so
    // later lines with the same article do not ask again.
    auto hallada = leidas.PorArticulo.constFind(CodigoArticulo);
    if (hallada == leidas.PorArticulo.constEnd())
        hallada = leidas.PorArticulo.insert(CodigoArticulo,
                                            Almacen().MirarEspecificacionCliente(CodigoCliente, CodigoArticulo, Campos));
    return hallada->toList();
}

// The first column of the first row, trimmed. A missing row and a blank column both give an empty
// text, which is what the callers' fallbacks test.
QString TMDOdette::TextoSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores) const
{
    const TFilaSalidaEDI fila = FilaSalida(Datos, Sql, Valores);
    return fila.isEmpty() ? QString() : TextoValorRecortado(fila.Primero());
}

// The alternative unit is used only if the caller allows it, the company's CantidadUdAltVenta is
// SI and the article has one. With UnidadMedida KG, UnidadAlternativaVenta UD and the setting at
// SI, a call with true gives PCE and one with false gives KGM. Datos.Empresa must be loaded
// before, as EscribirMensajeSalida does.
QString TMDOdette::UnidadSalida(TDatosSalidaEDI& Datos, const QString& CodigoArticulo, bool Alternativa)
{
    const TFilaSalidaEDI a = ArticuloSalida(Datos, CodigoArticulo);
    const QString alternativa = TextoSalidaEDI(a, QStringLiteral("UnidadAlternativaVenta"));
    if (Alternativa && TextoSalidaEDI(Datos.Empresa, QStringLiteral("CantidadUdAltVenta")) == QLatin1String("SI") &&
        !alternativa.isEmpty())
        return NormalizarUnidad(alternativa);
    return NormalizarUnidad(TextoSalidaEDI(a, QStringLiteral("UnidadMedida")));
}

// Looks up a mailbox of the delivery address that Fila names. With Reintentar, an empty answer
// leads to the customer's address "1" and then to the NumeroBuzonPVA entry of the customer's
// connection string; without it, the empty answer stands.
QString TMDOdette::BuzonDireccionSalida(TDatosSalidaEDI& Datos, const QString& Columna, const TFilaSalidaEDI& Fila,
                                        bool Reintentar)
{
    // A column name cannot be bound as a value, so it is joined into the statement. The callers
    // pass fixed names from this code, never text from a template, and that has to stay so.
    const QString sql = QStringLiteral("SELECT ") + Columna +
                        QStringLiteral(" FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = 'Envio' AND CodigoDireccion = ?");
    const int cliente = int(NumeroSalidaEDI(Fila, QStringLiteral("CodigoCliente")));
    QString buzon = TextoSalida(Datos, sql, {cliente, TextoSalidaEDI(Fila, QStringLiteral("CodigoDireccionEnvio"))});
    if (!Reintentar)
        return buzon;
    // If the address was already "1", this is the same statement with the same values, and it is
    // answered from the run's kept rows.
    if (buzon.isEmpty())
        buzon = TextoSalida(Datos, sql, {cliente, QStringLiteral("1")});
    if (buzon.isEmpty())
        buzon = ValorClave(QStringLiteral("NumeroBuzonPVA"), TextoSalidaEDI(Datos.Cliente, QStringLiteral("CadenaConexionEDI")));
    return buzon;
}

// What both vocabularies answer alike: the message's date, the mailboxes, the customer, the
// company, the counters and the article fields of the line (only once the lines are open).
TCampoSalidaEDI TMDOdette::CampoComunSalida(const QString& NombreCampo, bool LineasAbiertas)
{
    using D = TDatosSalidaEDI;
    const QString& n = NombreCampo;
    // Both names format the one instant taken at the start of the run, so a date and a time
    // written in different segments agree even when the run crosses midnight.
    if (n == QLatin1String("FechaMensaje") || n == QLatin1String("HoraMensaje"))
        return [](const QString& P, D& Datos) { return FormatearMascaraFechaHora(P, Datos.Ahora); };
    if (n == QLatin1String("BuzonEmisor"))
        return [this](const QString&, D&) { return Parametro(QStringLiteral("NumeroBuzonPVA")); };
    if (n == QLatin1String("BuzonReceptor"))
        return [](const QString&, D& Datos) {
            return ValorClave(QStringLiteral("NumeroBuzonPVA"),
                              TextoSalidaEDI(Datos.Cliente, QStringLiteral("CadenaConexionEDI")));
        };
    if (n == QLatin1String("NombreEmisor"))
        return [this](const QString&, D&) { return Parametro(QStringLiteral("DireccionRemitente")).left(35); };
    // The counters are read when the field is written, so they hold the count so far: NumeroLineas
    // has the total only once the line loop is over, in the [PIE] section.
    if (n == QLatin1String("NumeroLineas"))
        return [](const QString&, D& Datos) { return QString::number(Datos.NumeroLineas); };
    if (n == QLatin1String("NumeroSegmentos"))
        return [](const QString&, D& Datos) { return QString::number(Datos.NumeroSegmentos); };
    if (n == QLatin1String("AbreviaturaMoneda"))
        return [this](const QString&, D& Datos) {
            return TextoSalida(Datos, QStringLiteral("SELECT Abreviatura FROM MONEDA WHERE Codigo = ?"),
                               {int(NumeroSalidaEDI(Datos.Documento, QStringLiteral("CodigoMoneda")))});
        };
    // Both names read the company's RazonSocial, cut to 35. The address fields below would not
    // answer them, because kEmpresaSin35 takes them out.
    if (n == QLatin1String("NombreProveedor") || n == QLatin1String("RazonSocialProveedor"))
        return [](const QString&, D& Datos) { return Texto35(Datos.Empresa, QStringLiteral("RazonSocial")); };
    if (TCampoSalidaEDI c = CampoDireccion(n, QStringLiteral("Proveedor"), &D::Empresa, kCamposEmpresa, kEmpresaSin35))
        return c;
    if (TCampoSalidaEDI c = CampoDireccion(n, QStringLiteral("Cliente"), &D::Cliente, kCamposEmpresa))
        return c;
    // The empty result lets the calling vocabulary try its own names before it gives up. From here
    // down the fields read Datos.Linea, which holds no line while the header is written.
    if (!LineasAbiertas)
        return {};
    // Copied into each field that needs the article, so the column is resolved once for each of
    // them and the code is taken from the line current at writing.
    const auto articulo = [c = TColumnaSalidaEDI(QStringLiteral("CodigoArticulo"))](const D& Datos) {
        return TextoSalidaEDI(Datos.Linea, c);
    };
    if (n == QLatin1String("NumeroLinea"))
        return [](const QString&, D& Datos) { return QString::number(Datos.NumeroLineas); };
    if (n == QLatin1String("CodigoArticulo"))
        return [articulo](const QString&, D& Datos) { return articulo(Datos); };
    if (n == QLatin1String("DescripcionArticulo"))
        return [c = TColumnaSalidaEDI(QStringLiteral("Descripcion"))](const QString&, D& Datos) {
            return Texto35(Datos.Linea, c);
        };
    // The customer's own code for the article. value(0) gives a null variant on an empty list, so
    // an article without a specification writes an empty text.
    if (n == QLatin1String("CodigoAlternativo"))
        return [this, articulo](const QString&, D& Datos) {
            return EspecificacionSalida(Datos, int(NumeroSalidaEDI(Datos.Cliente, QStringLiteral("Codigo"))),
                                        articulo(Datos), QStringLiteral("CodigoAlternativo"))
                .value(0)
                .toString()
                .trimmed();
        };
    if (n == QLatin1String("CodigoEAN"))
        return [this, articulo](const QString&, D& Datos) {
            return TextoSalidaEDI(ArticuloSalida(Datos, articulo(Datos)), QStringLiteral("CodigoEAN"));
        };
    if (n == QLatin1String("UnidadMedida"))
        return [this, articulo](const QString&, D& Datos) { return UnidadSalida(Datos, articulo(Datos), true); };
    if (n == QLatin1String("PesoNetoArticulo"))
        return [this, articulo](const QString& P, D& Datos) {
            return NumeroPunto(NumeroSalidaEDI(ArticuloSalida(Datos, articulo(Datos)), QStringLiteral("MasaNeta")), P);
        };
    // Field names on the left, line columns on the right. Both vocabularies get these four through
    // CampoComunSalida, so a change here reaches order responses and invoices alike.
    static const QHash<QString, QString> numeros = {{QStringLiteral("PrecioLinea"), QStringLiteral("Precio")},
                                                    {QStringLiteral("Dto1"), QStringLiteral("Dto1")},
                                                    {QStringLiteral("ImporteLinea"), QStringLiteral("Importe")},
                                                    {QStringLiteral("CantidadLinea"), QStringLiteral("Cantidad")}};
    const auto numero = numeros.constFind(n);
    if (numero != numeros.constEnd())
        return NumeroDeFila(&D::Linea, *numero);
    return {};
}

// The interpreter's resolution of a writer's placeholders: each name resolved by the
// vocabulary once for the header and once for the lines, the one written chosen by whether the
// lines are open; the segments counted so far are the run's when it is written.
TResolucionCamposEDI TMDOdette::ResolucionSalida(TCampoVocabularioSalida Vocabulario, TDatosSalidaEDI& Datos,
                                                 TPlantillaSalidaEDI*& Plantilla)
{
    // Plantilla is a reference to the caller's pointer, because the interpreter takes this
    // resolution in its constructor and does not exist yet when the closure is made. The caller
    // must set the pointer before any field is written, and both the pointer and Datos must
    // outlive the interpreter.
    return [this, Vocabulario, &Datos, &Plantilla](const QString& Nombre) -> TCampoPlantillaEDI {
        // A name can mean different things by section: a line field resolved for the header ends
        // as its own name, while the same placeholder resolved for the lines gives the column.
        // Resolving both now leaves a single test for each writing.
        const TCampoSalidaEDI cabecera = (this->*Vocabulario)(Nombre, false);
        const TCampoSalidaEDI lineas = (this->*Vocabulario)(Nombre, true);
        return [&Datos, &Plantilla, cabecera, lineas](const QString& Formato) {
            // Copied just before the field is written, so a NumeroSegmentos placeholder sees the
            // count at that very point of the message.
            Datos.NumeroSegmentos = Plantilla->NumeroSegmentos;
            return (Datos.LineasAbiertas ? lineas : cabecera)(Formato, Datos);
        };
    };
}

// The frame both kinds of message share: load the company, write the sections, save the result. An
// exception from the first two steps comes back as a text beginning "Error: " and nothing is
// saved, so no half-written message reaches GuardarMensajeEDI.
QString TMDOdette::EscribirMensajeSalida(TPlantillaSalidaEDI& Plantilla, TDatosSalidaEDI& Datos,
                                         const std::function<void()>& Secciones, const QString& PathArchivo,
                                         bool IncluirCRLF, const QString& TipoDocumento, int NumeroDocumento)
{
    try {
        // The company's row comes first because the common fields, including those of the header,
        // read it. It goes through FilaSalida with no values, so the statement alone is its key.
        Datos.Empresa = FilaSalida(Datos, QStringLiteral("SELECT * FROM PARAGENE"), {});
        Secciones();
    } catch (const std::exception& e) {
        return QStringLiteral("Error: ") + QString::fromStdString(e.what());
    }
    // Saves under the same instant the message's date fields used. This is outside the try, so an
    // exception raised while saving is not turned into text here.
    return GuardarMensajeEDI(m_db, Plantilla.LineasSalida(), PathArchivo, IncluirCRLF, Plantilla.Opciones().RegistrarLOGEDI,
                             TipoDocumento, NumeroDocumento, Datos.Ahora);
}

// Writes the response to one order: the order and its customer first, then the template, then
// header, lines and foot. The rows have to be in Datos before the sections are processed, because
// the fields read them at that moment.
QString TMDOdette::GenerarRespuestaPedidoEDI(int NumeroRegistro, const QString& PathArchivo,
                                             const QString& CodigoCfgEDI, const QString& TipoMensaje,
                                             bool IncluirCRLF)
{
    Q_UNUSED(TipoMensaje);
    TDatosSalidaEDI datos;
    datos.Ahora = RelojEDI();
    TPlantillaSalidaEDI* actual = nullptr;
    TPlantillaSalidaEDI plantilla(TOpcionesPlantillaEDI::RespuestaPedido(),
                                  ResolucionSalida(&TMDOdette::CampoRespuestaPedidoEDI, datos, actual));
    // Completes the circle between interpreter and resolution: the closure made above reads the
    // segment count through this pointer, so it must be set before the first section.
    actual = &plantilla;
    return EscribirMensajeSalida(
        plantilla, datos,
        [&] {
            // The LEFT JOIN keeps an order whose currency has no MONEDA row; with an inner join
            // that order would be reported as not found. AbreviaturaInternacional is what the
            // CodigoMonedaISO field reads.
            datos.Documento = FilaSalidaEDI(
                Conexion(),
                QStringLiteral("SELECT P.*, M.AbreviaturaInternacional FROM PEDIDO P LEFT JOIN MONEDA M ON M.Codigo = "
                               "P.CodigoMoneda WHERE P.NumeroRegistro = ?"),
                {NumeroRegistro});
            if (datos.Documento.isEmpty())
                throw std::runtime_error("No se ha encontrado el pedido");
            // Only the order is required. The customer's row is not checked, so the fields that
            // read it work on whatever row came back.
            datos.Cliente = FilaSalidaEDI(Conexion(), QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"),
                                               {int(NumeroSalidaEDI(datos.Documento, QStringLiteral("CodigoCliente")))});
            plantilla.SepararSeccionesPlantilla(InstruccionesCfgEDI(CodigoCfgEDI));
            // Counting starts with the header, so what happened while the template was being split
            // does not enter the message's segment count.
            plantilla.NumeroSegmentos = 0;
            plantilla.ProcesarSeccionPlantilla(QStringLiteral("[CABECERA]"));
            const QList<TFilaSalidaEDI> lineas = FilasSalidaEDI(
                Conexion(),
                QStringLiteral("SELECT * FROM LPEDIDO WHERE NumeroRegistro = ? AND CodigoArticulo <> '' ORDER BY Linea"),
                {NumeroRegistro});
            // Must be set before the first line is written. The first article asked triggers the
            // joint reads only if it is in this list; filled later, the articles would be read one
            // by one.
            datos.Articulos = ArticulosDeLineasSalida(lineas);
            // From here the line variant of every placeholder is used, and it stays so for the
            // foot, where line fields read the last line written.
            datos.LineasAbiertas = true;
            for (const TFilaSalidaEDI& linea : lineas) {
                datos.Linea = linea;
                // Counted before the section is processed, so NumeroLinea is already 1 in the
                // first line.
                ++datos.NumeroLineas;
                plantilla.ProcesarSeccionPlantilla(QStringLiteral("[LINEA]"));
            }
            plantilla.ProcesarSeccionPlantilla(QStringLiteral("[PIE]"));
        },
        PathArchivo, IncluirCRLF, QStringLiteral("Respuesta Pedido"), NumeroRegistro);
}

// Resolves and writes a single field at once, without the interpreter: the vocabulary is searched
// on every call, and the section is chosen by the current state of Datos.
QString TMDOdette::ValorCampoRespuestaPedidoEDI(const QString& NombreCampo, const QString& Plantilla,
                                                TDatosSalidaEDI& Datos)
{
    return CampoRespuestaPedidoEDI(NombreCampo, Datos.LineasAbiertas)(Plantilla, Datos);
}

// Names are tried in order and the first match wins, so one that CampoComunSalida answers cannot
// be redefined below. The branches only build a field; no row is read until it is written.
TCampoSalidaEDI TMDOdette::CampoRespuestaPedidoEDI(const QString& NombreCampo, bool LineasAbiertas)
{
    if (TCampoSalidaEDI c = CampoComunSalida(NombreCampo, LineasAbiertas))
        return c;
    using D = TDatosSalidaEDI;
    const QString& n = NombreCampo;
    static const QHash<QString, QString> tal = {
        {QStringLiteral("CodigoMonedaISO"), QStringLiteral("AbreviaturaInternacional")},
        {QStringLiteral("SuPedido"), QStringLiteral("SuPedido")},
        {QStringLiteral("CodigoDireccionEnvio"), QStringLiteral("CodigoDireccionEnvio")}};
    if (TCampoSalidaEDI c = CampoDeFila(n, &D::Documento, tal))
        return c;
    // The "Pedido" and "Envio" suffixes read the same row and columns, so NombrePedido and
    // NombreEnvio give one text. They differ in CIF, which only the first one offers. FechaPedido
    // and SuPedido also end in the suffix, but their bases are no address columns.
    if (TCampoSalidaEDI c = CampoDireccion(n, QStringLiteral("Pedido"), &D::Documento,
                                           {QStringLiteral("CIF"), QStringLiteral("CodigoPostal")}))
        return c;
    if (TCampoSalidaEDI c = CampoDireccion(n, QStringLiteral("Envio"), &D::Documento, {QStringLiteral("CodigoPostal")}))
        return c;
    if (n == QLatin1String("NumeroRegistro"))
        return [](const QString& P, D& Datos) {
            return EnteroPatron(qint64(NumeroSalidaEDI(Datos.Documento, QStringLiteral("NumeroRegistro"))), P);
        };
    // Two names for the order's single Fecha column.
    if (n == QLatin1String("FechaPedido") || n == QLatin1String("FechaRegistro"))
        return FechaDeFila(&D::Documento, QStringLiteral("Fecha"));
    if (n == QLatin1String("CodigoProveedor"))
        return [](const QString& P, D& Datos) {
            // A numeric code goes through the pattern (none: nothing); another one as stored.
            const QString codigo = TextoSalidaEDI(Datos.Cliente, QStringLiteral("CodigoProveedor"));
            bool entero = false;
            // The conversion drops leading zeros, which the pattern has to put back: 00123 becomes
            // 123, and %08d writes 00000123. A code with letters, or an empty one, fails the
            // conversion and is returned untouched.
            const qint64 numero = codigo.toLongLong(&entero);
            return entero ? FormatearPatronPrintf(P, QVariant(numero)) : codigo;
        };
    if (n == QLatin1String("BuzonEnvio"))
        return [this](const QString&, D& Datos) {
            return BuzonDireccionSalida(Datos, QStringLiteral("PuntoOperacional"), Datos.Documento, true);
        };
    if (n == QLatin1String("NombreTransportista"))
        return [this](const QString&, D& Datos) {
            return TextoSalida(Datos, QStringLiteral("SELECT Nombre FROM TRANSPRT WHERE Codigo = ?"),
                               {int(NumeroSalidaEDI(Datos.Documento, QStringLiteral("CodigoTransporte")))});
        };
    // In the header the fields below are not known, so a line placeholder used there comes out as
    // its own name.
    if (!LineasAbiertas)
        return CampoDesconocido(n);
    static const QHash<QString, QString> deLinea = {{QStringLiteral("LineaPedido"), QStringLiteral("Linea")},
                                                    {QStringLiteral("SuLineaPedido"), QStringLiteral("SuLineaPedido")}};
    if (TCampoSalidaEDI c = CampoDeFila(n, &D::Linea, deLinea))
        return c;
    if (n == QLatin1String("DtoLinea"))
        return NumeroDeFila(&D::Linea, QStringLiteral("Dto1"));
    if (n == QLatin1String("PorcentajeIVA"))
        return NumeroDeFila(&D::Linea, QStringLiteral("PorcentajeIVA"));
    // The price after discounts, taken from the amount: 10 units with an amount of 90 give 9, even
    // if Precio is 10. If the quantity or the amount is 0 the stored Precio is written, which also
    // avoids the division by zero.
    if (n == QLatin1String("PrecioNetoLinea"))
        return [](const QString& P, D& Datos) {
            const TFilaSalidaEDI& l = Datos.Linea;
            const double cantidad = NumeroSalidaEDI(l, QStringLiteral("Cantidad"));
            const double importe = NumeroSalidaEDI(l, QStringLiteral("Importe"));
            return NumeroPunto(
                cantidad != 0 && importe != 0 ? importe / cantidad : NumeroSalidaEDI(l, QStringLiteral("Precio")), P);
        };
    if (n == QLatin1String("FechaEntregaLinea"))
        return FechaDeFila(&D::Linea, QStringLiteral("FechaEntrega"));
    if (n == QLatin1String("FechaEntregaJIT"))
        return FechaDeFila(&D::Linea, QStringLiteral("FechaEntregaJIT"));
    return CampoDesconocido(n);
}

// Writes an invoice with the module's own vocabulary. It shares the whole run with
// GenerarMensajeFacturaEDI; only the interpreter's options and the vocabulary differ.
QString TMDOdette::GenerarFacturaEDI(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                     const QString& TipoMensaje, bool IncluirCRLF)
{
    Q_UNUSED(TipoMensaje);
    return EscribirFacturaSalida(NumeroFactura, PathArchivo, CodigoCfgEDI, IncluirCRLF, TOpcionesPlantillaEDI::Factura(),
                                 &TMDOdette::CampoFacturaEDI);
}

QString TMDOdette::GenerarMensajeFacturaEDI(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                            bool IncluirCRLF)
{
    // CampoFactura answers some names its own way and hands the rest to CampoFacturaEDI, so a
    // template may give different results here and in GenerarFacturaEDI, for example for an
    // invoice without due dates.
    return EscribirFacturaSalida(NumeroFactura, PathArchivo, CodigoCfgEDI, IncluirCRLF,
                                 TOpcionesPlantillaEDI::MensajeFactura(), &TMDOdette::CampoFactura);
}

// The run behind both invoice writers. It differs from the order response in that each line brings
// its delivery note with it, so Datos.Albaran changes along with Datos.Linea.
QString TMDOdette::EscribirFacturaSalida(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                         bool IncluirCRLF, const TOpcionesPlantillaEDI& Opciones,
                                         TCampoVocabularioSalida Vocabulario)
{
    TDatosSalidaEDI datos;
    datos.Ahora = RelojEDI();
    TPlantillaSalidaEDI* actual = nullptr;
    TPlantillaSalidaEDI plantilla(Opciones, ResolucionSalida(Vocabulario, datos, actual));
    actual = &plantilla;
    // Goes through FilaSalida, so lines of the same delivery note share one read. The statement's
    // text has to match the one RecordarAlbaranesSalida keeps its rows under.
    const auto albaran = [&](const QVariant& Numero) {
        return FilaSalida(datos, QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"), {Numero});
    };
    return EscribirMensajeSalida(
        plantilla, datos,
        [&] {
            datos.Documento = FilaSalidaEDI(
                Conexion(), QStringLiteral("SELECT * FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
            if (datos.Documento.isEmpty())
                throw std::runtime_error("No se ha encontrado la factura");
            datos.Cliente = FilaSalidaEDI(Conexion(), QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"),
                                               {int(NumeroSalidaEDI(datos.Documento, QStringLiteral("CodigoCliente")))});
            plantilla.SepararSeccionesPlantilla(InstruccionesCfgEDI(CodigoCfgEDI));
            plantilla.NumeroSegmentos = 0;
            plantilla.EvaluarSistemaPlantilla();
            const QList<TFilaSalidaEDI> lineas = FilasSalidaEDI(
                Conexion(),
                QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroFactura = ? AND CodigoArticulo <> '' "
                               "ORDER BY NumeroAlbaran, Linea"),
                {NumeroFactura});
            // The header speaks of the invoice's first delivery note, when it still exists.
            const QVariant primero = ValorDocumentoVenta(
                Conexion(),
                QStringLiteral("SELECT MIN(NumeroAlbaran) FROM LALBARAN WHERE NumeroFactura = ?"), {NumeroFactura});
            // Done before the first delivery note is looked up, so that note normally comes from
            // this joint read too. If it belongs to none of these lines, it is read alone.
            RecordarAlbaranesSalida(datos, lineas);
            // The minimum is null when the invoice has no lines in LALBARAN; the row is then left
            // empty without asking for a note.
            datos.Albaran = primero.isNull() ? TFilaSalidaEDI() : albaran(primero);
            // An invoice whose first delivery note cannot be found gets no [CABECERA] section, but
            // the run does not fail: its lines and its foot are still processed.
            if (!datos.Albaran.isEmpty())
                plantilla.ProcesarSeccionPlantilla(QStringLiteral("[CABECERA]"));
            datos.Articulos = ArticulosDeLineasSalida(lineas);
            datos.LineasAbiertas = true;
            for (const TFilaSalidaEDI& linea : lineas) {
                // A line whose delivery note is not found is skipped before it is counted, so the
                // numbering has no gaps: of three lines, the second without its note, the others
                // are written as 1 and 2 and NumeroLineas ends at 2.
                const TFilaSalidaEDI nota = albaran(linea.Valor(QStringLiteral("NumeroAlbaran")));
                if (nota.isEmpty())
                    continue;
                // Replaces the header's delivery note, so the same NumeroAlbaran placeholder gives
                // the first note in the header, the line's own in [LINEA] and that of the last
                // line written in [PIE].
                datos.Albaran = nota;
                datos.Linea = linea;
                ++datos.NumeroLineas;
                plantilla.ProcesarSeccionPlantilla(QStringLiteral("[LINEA]"));
            }
            plantilla.ProcesarSeccionPlantilla(QStringLiteral("[PIE]"));
        },
        PathArchivo, IncluirCRLF, QStringLiteral("Factura"), NumeroFactura);
}

// The invoice's counterpart of ValorCampoRespuestaPedidoEDI: one field resolved and written on the
// spot, from the rows already in Datos.
QString TMDOdette::ValorCampoFacturaEDI(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos)
{
    return CampoFacturaEDI(NombreCampo, Datos.LineasAbiertas)(Plantilla, Datos);
}

namespace
{
// The invoice's number, read only by the fields that name it.
int NumeroFacturaSalida(const TDatosSalidaEDI& Datos)
{
    return int(NumeroSalidaEDI(Datos.Documento, QStringLiteral("NumeroFactura")));
}
} // namespace

TCampoSalidaEDI TMDOdette::CampoFacturaEDI(const QString& NombreCampo, bool LineasAbiertas)
{
    if (TCampoSalidaEDI c = CampoComunSalida(NombreCampo, LineasAbiertas))
        return c;
    using D = TDatosSalidaEDI;
    const QString& n = NombreCampo;
    if (n == QLatin1String("CodigoPaisCliente"))
        return [](const QString&, D& Datos) { return TextoSalidaEDI(Datos.Cliente, QStringLiteral("CodigoPais")); };
    if (TCampoSalidaEDI c = CampoDireccion(n, QStringLiteral("Factura"), &D::Documento, kCamposFactura))
        return c;
    // Here the delivery address comes from the delivery note, while the order response takes it
    // from the order. It therefore changes from line to line when the invoice covers several
    // notes.
    if (TCampoSalidaEDI c = CampoDireccion(n, QStringLiteral("Envio"), &D::Albaran, kCamposEnvio))
        return c;
    if (n == QLatin1String("NumeroFactura"))
        return [](const QString& P, D& Datos) { return EnteroPatron(NumeroFacturaSalida(Datos), P); };
    if (n == QLatin1String("FechaFactura"))
        return FechaDeFila(&D::Documento, QStringLiteral("Fecha"));
    if (n == QLatin1String("FechaAlbaran"))
        return FechaDeFila(&D::Albaran, QStringLiteral("Fecha"));
    // Hora is a column of its own; it goes through the same picture formatting as the dates.
    if (n == QLatin1String("HoraAlbaran"))
        return FechaDeFila(&D::Albaran, QStringLiteral("Hora"));
    if (n == QLatin1String("NumeroAlbaran"))
        return [](const QString& P, D& Datos) {
            return EnteroPatron(qint64(NumeroSalidaEDI(Datos.Albaran, QStringLiteral("NumeroAlbaran"))), P);
        };
    if (n == QLatin1String("PesoBrutoAlbaran"))
        return NumeroDeFila(&D::Albaran, QStringLiteral("PesoBruto"));
    if (n == QLatin1String("PesoNetoAlbaran"))
        return NumeroDeFila(&D::Albaran, QStringLiteral("PesoNeto"));
    if (n == QLatin1String("CodigoProveedor"))
        return [](const QString& P, D& Datos) {
            // With a pattern the code is read as a whole number (a code that is none fails the run).
            const QString codigo = TextoSalidaEDI(Datos.Cliente, QStringLiteral("CodigoProveedor"));
            if (P.isEmpty())
                return codigo;
            // Without a pattern 00123 stays as stored; with %d it is written as 123. The order
            // response differs on an empty pattern, which it passes on to FormatearPatronPrintf
            // for a numeric code.
            bool entero = false;
            const qint64 valor = codigo.toLongLong(&entero);
            if (!entero)
                throw EErrorMascara(QStringLiteral("'%1' is not a valid integer value").arg(codigo).toStdString());
            return FormatearPatronPrintf(P, QVariant(valor));
        };
    if (n == QLatin1String("IdTicketBAI"))
        return [this](const QString&, D& Datos) {
            // IdTicketBAI is a callable that may not be set; the field is then empty and the run
            // goes on.
            return IdTicketBAI ? IdTicketBAI(NumeroFacturaSalida(Datos)) : QString();
        };
    // The field has the column's own name. CampoDireccion has already let it pass, because
    // removing "Envio" leaves CodigoDireccion, which is no address column.
    if (n == QLatin1String("CodigoDireccionEnvio"))
        return CampoDeFila(n, &D::Albaran, {{n, n}});
    // Each name carries the column to read and whether to retry. Only BuzonEnvio falls back to
    // address "1" and to the customer's connection string; the order and invoice mailboxes stay
    // empty when the address has none.
    static const QHash<QString, QPair<QString, bool>> buzones = {
        {QStringLiteral("BuzonEnvio"), {QStringLiteral("PuntoOperacional"), true}},
        {QStringLiteral("BuzonPedido"), {QStringLiteral("PuntoOperacionalPedido"), false}},
        {QStringLiteral("BuzonFactura"), {QStringLiteral("PuntoOperacionalFactura"), false}}};
    const auto buzon = buzones.constFind(n);
    if (buzon != buzones.constEnd())
        return [this, b = *buzon](const QString&, D& Datos) {
            return BuzonDireccionSalida(Datos, b.first, Datos.Albaran, b.second);
        };
    if (n == QLatin1String("NombreTransportista"))
        return [this](const QString&, D& Datos) {
            return TextoSalida(Datos, QStringLiteral("SELECT Nombre FROM TRANSPRT WHERE Codigo = ?"),
                               {int(NumeroSalidaEDI(Datos.Albaran, QStringLiteral("CodigoTransporte")))});
        };
    if (n == QLatin1String("SuPedidoCabecera"))
        return [this](const QString&, D& Datos) {
            // The first delivery note's, else its order's, by delivery note and line.
            QString su = TextoSalida(Datos,
                                     QStringLiteral("SELECT A.SuPedido FROM ALBARAN A JOIN LALBARAN L ON A.NumeroAlbaran = "
                                                    "L.NumeroAlbaran WHERE L.NumeroFactura = ? "
                                                    "ORDER BY L.NumeroAlbaran, L.Linea"),
                                     {NumeroFacturaSalida(Datos)});
            // TextoSalida looks at the first row only, so the ORDER BY decides which note counts.
            // If that note's SuPedido is blank the orders are asked, even when a later note has
            // one.
            if (su.isEmpty())
                su = TextoSalida(Datos,
                                 QStringLiteral("SELECT P.SuPedido FROM PEDIDO P JOIN LALBARAN L ON P.NumeroRegistro = "
                                                "L.NumeroRegistro WHERE L.NumeroFactura = ? ORDER BY L.NumeroAlbaran, L.Linea"),
                                 {NumeroFacturaSalida(Datos)});
            return su;
        };
    if (n == QLatin1String("FechaVencimiento"))
        return [this](const QString& P, D& Datos) {
            // The first due date of its receivables; the invoice's own date when it has none.
            const QVariant vencimiento = VencimientoFacturaSalida(Datos);
            return FechaSalida(Datos, vencimiento.isNull() ? Datos.Documento.Valor(QStringLiteral("Fecha")) : vencimiento, P);
        };
    // Each field is the sum of its columns of the invoice: bases of 100, 50 and 0 give a
    // BaseImponible of 150. Most have a single column, and PorcentajeIVA gives just the first
    // rate, since adding up rates would mean nothing.
    static const QHash<QString, QStringList> sumas = {
        {QStringLiteral("BaseImponible"),
         {QStringLiteral("BaseImponible1"), QStringLiteral("BaseImponible2"), QStringLiteral("BaseImponible3")}},
        {QStringLiteral("ImporteIVA"),
         {QStringLiteral("ImporteIVA1"), QStringLiteral("ImporteIVA2"), QStringLiteral("ImporteIVA3")}},
        {QStringLiteral("PorcentajeIVA"), {QStringLiteral("PorcentajeIVA1")}},
        {QStringLiteral("ImporteBruto"), {QStringLiteral("ImporteBruto")}},
        {QStringLiteral("ImporteDtoPPago"), {QStringLiteral("ImporteDtoPPago")}},
        {QStringLiteral("ImporteDtoComercial"), {QStringLiteral("ImporteDtoComercial")}},
        {QStringLiteral("ImporteDtoEspecial"), {QStringLiteral("ImporteDtoEspecial")}},
        {QStringLiteral("ImporteEmbalaje"), {QStringLiteral("ImporteEmbalaje")}},
        {QStringLiteral("ImportePortes"), {QStringLiteral("ImportePortes")}},
        {QStringLiteral("ImporteAnticipo"), {QStringLiteral("ImporteAnticipo")}},
        {QStringLiteral("TotalFactura"), {QStringLiteral("TotalFactura")}}};
    const auto suma = sumas.constFind(n);
    if (suma != sumas.constEnd())
        return [columnas = *suma](const QString& P, D& Datos) {
            double total = 0;
            for (const QString& c : columnas)
                total += NumeroSalidaEDI(Datos.Documento, c);
            // The columns are added first and formatted once, so the picture rounds the total and
            // not each part.
            return NumeroPunto(total, P);
        };
    if (!LineasAbiertas)
        return CampoDesconocido(n);
    static const QHash<QString, QString> deLinea = {{QStringLiteral("LineaAlbaran"), QStringLiteral("Linea")},
                                                    {QStringLiteral("LineaRegistroPedido"), QStringLiteral("LineaRegistro")}};
    if (TCampoSalidaEDI c = CampoDeFila(n, &D::Linea, deLinea))
        return c;
    if (n == QLatin1String("SuPedido"))
        return [this](const QString&, D& Datos) {
            // The line's order comes first and its delivery note is the fallback, the reverse of
            // SuPedidoCabecera. Lines of the same order share one read through the run's kept
            // rows.
            const QString su = TextoSalida(Datos, QStringLiteral("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = ?"),
                                           {int(NumeroSalidaEDI(Datos.Linea, QStringLiteral("NumeroRegistro")))});
            return su.isEmpty() ? TextoSalidaEDI(Datos.Albaran, QStringLiteral("SuPedido")) : su;
        };
    if (n == QLatin1String("CantidadLinea2"))
        return NumeroDeFila(&D::Linea, QStringLiteral("Cantidad2"));
    if (n == QLatin1String("UnidadMedida2"))
        return [this](const QString&, D& Datos) {
            // With false the alternative unit is ruled out, so this is the article's base unit,
            // while UnidadMedida may give the alternative one.
            return UnidadSalida(Datos, TextoSalidaEDI(Datos.Linea, QStringLiteral("CodigoArticulo")), false);
        };
    return CampoDesconocido(n);
}

namespace
{
// The invoice export's line amounts: quantity, price, amount, discount and VAT.
struct TImportesLineaSalida {
    // Built again from the current line for each field written, so no amount is carried from one
    // line to the next.
    double Cantidad, Precio, Importe, Dto, IVA;
    explicit TImportesLineaSalida(const TFilaSalidaEDI& l)
        : Cantidad(NumeroSalidaEDI(l, QStringLiteral("Cantidad")))
        , Precio(NumeroSalidaEDI(l, QStringLiteral("Precio")))
        , Importe(NumeroSalidaEDI(l, QStringLiteral("Importe")))
        , Dto(NumeroSalidaEDI(l, QStringLiteral("Dto1")))
        , IVA(NumeroSalidaEDI(l, QStringLiteral("PorcentajeIVA")))
    {
    }
};

// Takes a plain function pointer, so a formula can only be a lambda without captures: its result
// depends on the line's amounts and nothing else. Picture and decimal point are applied here for
// all of them.
TCampoSalidaEDI ImporteLineaSalida(double (*Importe)(const TImportesLineaSalida&))
{
    return [Importe](const QString& P, TDatosSalidaEDI& Datos) {
        return NumeroPunto(Importe(TImportesLineaSalida(Datos.Linea)), P);
    };
}
} // namespace

// The invoice export's own answers; the rest as the module's invoice vocabulary.
TCampoSalidaEDI TMDOdette::CampoFactura(const QString& NombreCampo, bool LineasAbiertas)
{
    using D = TDatosSalidaEDI;
    using L = TImportesLineaSalida;
    const QString& n = NombreCampo;
    // The names tested in this method come before CampoFacturaEDI and, through it, before the
    // common fields, so whatever is answered here overrides both.
    if (n == QLatin1String("CodigoProveedor"))
        return [](const QString& P, D& Datos) {
            // A whole number through the pattern (none: nothing); a code that is none, or does not
            // fit the pattern, as stored.
            const QString codigo = TextoSalidaEDI(Datos.Cliente, QStringLiteral("CodigoProveedor"));
            bool entero = false;
            const qint64 valor = codigo.toLongLong(&entero);
            if (!entero)
                return codigo;
            // A pattern that does not suit a number makes the formatting throw; catching it here
            // keeps one customer's code from stopping the whole invoice, unlike in
            // CampoFacturaEDI.
            try {
                return FormatearPatronPrintf(P, QVariant(valor));
            } catch (const EErrorMascara&) {
                return codigo;
            }
        };
    if (n == QLatin1String("FechaVencimiento"))
        return [this](const QString& P, D& Datos) {
            const QVariant vencimiento = VencimientoFacturaSalida(Datos);
            // Stricter than CampoFacturaEDI, which writes the invoice's own date in this case.
            // Here an invoice without a due date is an error that names it.
            if (vencimiento.isNull())
                throw std::runtime_error(
                    ("la factura " + QString::number(NumeroFacturaSalida(Datos)) + " no tiene vencimientos").toStdString());
            return FechaSalida(Datos, vencimiento, P);
        };
    // With the lines still closed these names go on to CampoFacturaEDI, which does not know them
    // in the header and gives them back as written.
    if (LineasAbiertas) {
        if (n == QLatin1String("DtoLinea"))
            return ImporteLineaSalida([](const L& l) { return l.Dto; });
        // The discount as money, quantity by price less the amount: 10 units at 10 with an amount
        // of 90 give 10. A line with no positive Dto1, or with an amount of 0, gives 0, so a
        // difference due to anything else is not shown as a discount.
        if (n == QLatin1String("ImporteDtoLinea"))
            return ImporteLineaSalida(
                [](const L& l) { return l.Dto > 0 && l.Importe != 0 ? l.Cantidad * l.Precio - l.Importe : 0; });
        // The same rule as in the order response: amount by unit, 90 / 10 = 9, or the stored price
        // when either of them is 0.
        if (n == QLatin1String("PrecioNetoLinea"))
            return ImporteLineaSalida(
                [](const L& l) { return l.Cantidad != 0 && l.Importe != 0 ? l.Importe / l.Cantidad : l.Precio; });
        if (n == QLatin1String("PorcentajeIVALinea"))
            return ImporteLineaSalida([](const L& l) { return l.IVA; });
        // The rate is a percentage: 21 on an amount of 90 gives 18.9, which the picture then
        // rounds. It is worked out for each line on its own, not taken from the invoice's
        // ImporteIVA columns.
        if (n == QLatin1String("ImporteIVALinea"))
            return ImporteLineaSalida([](const L& l) { return l.IVA != 0 && l.Importe != 0 ? l.IVA * l.Importe / 100 : 0; });
    }
    // CampoFacturaEDI answers every remaining name, unknown ones included, so this vocabulary
    // never returns the empty result either.
    return CampoFacturaEDI(NombreCampo, LineasAbiertas);
}

// The first due date of the invoice's receivables (none: null).
QVariant TMDOdette::VencimientoFacturaSalida(TDatosSalidaEDI& Datos)
{
    // The receivables are found by the year of the invoice's date and its number: invoice 15 dated
    // in 2023 looks for Ejercicio 2023 and NumeroEfecto 15. The answer is kept for the run, so a
    // FechaVencimiento repeated in the lines costs one read.
    const TFilaSalidaEDI cobro = FilaSalida(
        Datos, QStringLiteral("SELECT MIN(FechaVencimiento) FROM COBRO WHERE Ejercicio = ? AND NumeroEfecto = ?"),
        {FechaDeValorEDI(Datos.Documento.Valor(QStringLiteral("Fecha"))).date().year(), NumeroFacturaSalida(Datos)});
    // A MIN over no receivables still returns a row, holding a null, so callers must test the
    // value for null; an empty row is turned into the same null.
    return cobro.isEmpty() ? QVariant() : cobro.Primero();
}
