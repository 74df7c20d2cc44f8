// The customer quote and the request for quotation as UBL documents, written by the helper
// library from our Name=Value texts: every column of the document's row and of the rows it
// joins (those named table + "_" + column), the added keys, the lines, and the attachments the
// user agrees to send. The attachments are written into the private temporary folder and
// removed once the document is written.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/ReglasZoveNetXML.h"
#include "edi/exchange/TextosOfertaUBL.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/DocumentoUBLOferta.h"
#include "platform/helperlib/TbcZNE.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/quotes/TMDOfertas.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>

namespace
{
// Turns a quote or a request for quotation into key and value texts and hands them to the helper
// library, which writes the document. Both generators follow one path: LeerDocumentoUBL reads the
// header and the lines as ordered pairs, the generator adds its own keys, and EscribirDocumentoUBL
// gathers the attachments, joins the header and calls TbcZNE. Values are matched to keys by
// position, so a query's column list and its key list must stay in step. The generators answer
// with a single text, either the path of the document or a message; the errors raised here start
// with "Error:".
const QString kFinDatos = QStringLiteral("\r\n");
// Separates the pairs inside one document line. The lines themselves are separated by kFinDatos,
// so a line cannot use that for its pairs; the header, being a single record, does use kFinDatos
// between pairs.
const QString kSeparadorDatos = QStringLiteral("\u00B7");

// The columns of the documents' tables as the tables define them: PostgreSQL gives the names of
// a result in lower case, and the other end reads the keys as spelt here.
const QStringList kColumnasOferta{
    "NumeroOferta", "FechaSolicitud", "FechaOferta", "FechaValidez", "CodigoCliente", "Nombre",
    "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
    "PersonaContacto", "SuReferencia", "CodigoFPago", "CodigoAgente", "CodigoMoneda", "Cambio",
    "CodigoTransporte", "TipoPortes", "ImportePortes", "TipoEmbalaje", "ImporteEmbalaje",
    "PesoNeto", "PesoBruto", "NumeroBultos", "PorcentajeIVAPortes", "PorcentajeRgoPortes",
    "DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "EstadoGlobal",
    "Observaciones", "Incoterms", "Reexpedidor", "PlazoEntrega", "CodigoReexpedidor",
    "MarcasEmbalaje", "Volumen", "Seguros", "Fletes", "CodigoDireccionEnvio", "CodigoMargen",
    "FKeyNombreTabla", "FKeyClaveRegistro", "NumeroOfertaOrigen", "CodigoResponsableCuenta"};
// These columns are read with the alias L and go out under their bare names. The line loop of the
// quote later looks up CodigoArticulo, Descripcion and DescripcionAmpliada by these spellings, and
// the comparison is case-sensitive.
const QStringList kColumnasLineaOferta{
    "NumeroOferta", "Linea", "FechaSolicitud", "FechaOferta", "CodigoCliente", "CodigoArticulo",
    "Descripcion", "DescripcionAmpliada", "Cantidad", "TipoPrecio", "PrecioCosto",
    "CodigoProveedor", "PorcentajeBeneficio", "Precio", "Dto1", "Dto2", "Dto3", "Importe",
    "PorcentajeIVA", "PorcentajeRgo", "FechaEntrega", "Estado", "Version", "CodigoMargen",
    "CodigoMotivoDenegacion", "FKeyClaveRegistro", "FKeyNombreTabla"};
const QStringList kColumnasSolicitud{
    "NumeroSolicitud", "Fecha", "CodigoProveedor", "NuestraReferencia", "DescripcionReferencia",
    "EstadoGlobal", "FechaLimite", "CodigoTransporte", "TipoPortes", "CodigoFPago",
    "CodigoDireccionRecepcion", "Nombre", "RazonSocial", "Direccion", "CodigoPostal",
    "Poblacion", "Provincia", "Pais"};
const QStringList kColumnasLineaSolicitud{
    "NumeroSolicitud", "Linea", "CodigoProveedor", "CodigoArticulo", "Version", "Descripcion",
    "DescripcionAmpliada", "Cantidad", "UnidadMedida", "FechaEntrega", "Destino", "Estado"};

// A joined column: the expression read and the key it goes under.
using TColumnaUnida = QPair<const char*, const char*>;

// The expressions use the alias T, so a query that takes these columns through ConTransporte must
// join TRANSPRT as T. Key and column can differ in spelling: T.Fax goes out as TRANSPRT_FAX.
const TColumnaUnida kTransporteDatos[] = {
    {"T.Nombre", "TRANSPRT_Nombre"},           {"T.Poblacion", "TRANSPRT_Poblacion"},
    {"T.CodigoPostal", "TRANSPRT_CodigoPostal"}, {"T.Provincia", "TRANSPRT_Provincia"},
    {"T.Direccion", "TRANSPRT_Direccion"},     {"T.Pais", "TRANSPRT_Pais"},
    {"T.PersonaContacto", "TRANSPRT_PersonaContacto"}, {"T.Telefono", "TRANSPRT_Telefono"},
    {"T.Fax", "TRANSPRT_FAX"}};

// A statement with the names its answer is to be read by. The two travel together because
// ParesDeFilas takes the names from Claves and ignores those of the result.
struct TConsultaDocumento {
    QString Sql;
    QStringList Claves; // the key of each column of the answer, in its order
};

// Adds one entry to the select list and one to Claves in the same step, which is what keeps them
// aligned. With alias "O", the column Nombre is selected as O.Nombre under the key Nombre, while
// the joined pair C.CIF is selected as written under CLIENTE_CIF. Resto brings the FROM clause and
// must define each alias used.
TConsultaDocumento ConsultaDatos(const char* Alias, const QStringList& Columnas,
                            const QList<TColumnaUnida>& Unidas, const QString& Resto)
{
    TConsultaDocumento c;
    QStringList lista;
    for (const QString& columna : Columnas) {
        lista << QLatin1String(Alias) + QLatin1Char('.') + columna;
        c.Claves << columna;
    }
    for (const auto& [expresion, clave] : Unidas) {
        lista << QLatin1String(expresion);
        c.Claves << QLatin1String(clave);
    }
    c.Sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QLatin1Char(' ') + Resto;
    return c;
}

// Puts the carrier's columns after the document's own joined ones. The order has no effect on the
// reading, since ConsultaDatos derives statement and keys from this same list.
QList<TColumnaUnida> ConTransporte(std::initializer_list<TColumnaUnida> Propias)
{
    QList<TColumnaUnida> r(Propias);
    for (const auto& t : kTransporteDatos)
        r << t;
    return r;
}

// The statement is built on the first call and kept for later ones, so callers may hold the
// reference. The outer joins let a quote without delivery address, carrier, payment method or
// currency still return its row, with those columns null. The one parameter is the quote number.
const TConsultaDocumento& CabeceraOferta()
{
    static const TConsultaDocumento c = ConsultaDatos(
        "O", kColumnasOferta,
        ConTransporte({{"C.CodigoProveedor", "CLIENTE_CodigoProveedor"},
                       {"C.CIF", "CLIENTE_CIF"},
                       {"D.Poblacion", "DIRCCION_Poblacion"},
                       {"D.CodigoPostal", "DIRCCION_CodigoPostal"},
                       {"D.Provincia", "DIRCCION_Provincia"},
                       {"D.Direccion", "DIRCCION_Direccion"},
                       {"D.Pais", "DIRCCION_Pais"},
                       {"F.Descripcion", "FPAGO_Descripcion"},
                       {"M.Abreviatura", "MONEDA_Abreviatura"}}),
        QStringLiteral(
            "FROM OFERTA O LEFT OUTER JOIN CLIENTE C ON C.Codigo = O.CodigoCliente "
            "LEFT OUTER JOIN DIRCCION D ON D.CodigoCliente = O.CodigoCliente AND "
            "D.CodigoDireccion = O.CodigoDireccionEnvio AND D.Tipo = 'Envio' "
            "LEFT OUTER JOIN TRANSPRT T ON T.Codigo = O.CodigoTransporte "
            "LEFT OUTER JOIN FPAGO F ON F.Codigo = O.CodigoFPago "
            "LEFT OUTER JOIN MONEDA M ON M.Codigo = O.CodigoMoneda WHERE O.NumeroOferta = ?"));
    return c;
}

// ORDER BY L.Linea fixes the order in which the lines reach the document. No joined columns are
// read here: the customer's article code is added later by GenerarOfertaUBLZoveNet.
const TConsultaDocumento& LineasOferta()
{
    static const TConsultaDocumento c =
        ConsultaDatos("L", kColumnasLineaOferta, {},
                 QStringLiteral("FROM LOFERTA L WHERE L.NumeroOferta = ? ORDER BY L.Linea"));
    return c;
}

// Works like CabeceraOferta, but the other party is the supplier and the address is the receiving
// one (DIRRECEP), found by its code alone.
const TConsultaDocumento& CabeceraSolicitud()
{
    static const TConsultaDocumento c = ConsultaDatos(
        "S", kColumnasSolicitud,
        ConTransporte({{"P.CIF", "PROVEEDR_CIF"},
                       {"R.Poblacion", "DIRRECEP_Poblacion"},
                       {"R.CodigoPostal", "DIRRECEP_CodigoPostal"},
                       {"R.Provincia", "DIRRECEP_Provincia"},
                       {"R.Direccion", "DIRRECEP_Direccion"},
                       {"R.Pais", "DIRRECEP_Pais"}}),
        QStringLiteral(
            "FROM SOLICTD S LEFT OUTER JOIN PROVEEDR P ON P.Codigo = S.CodigoProveedor "
            "LEFT OUTER JOIN DIRRECEP R ON R.Codigo = S.CodigoDireccionRecepcion "
            "LEFT OUTER JOIN TRANSPRT T ON T.Codigo = S.CodigoTransporte "
            "WHERE S.NumeroSolicitud = ?"));
    return c;
}

// The header table is joined again because the supplier's article code is looked up with the
// supplier of the header, S.CodigoProveedor, and not with the one stored on the line. An article
// without a PROVARTI row keeps its line, with a null alternative code.
const TConsultaDocumento& LineasSolicitud()
{
    static const TConsultaDocumento c = ConsultaDatos(
        "L", kColumnasLineaSolicitud, {{"PA.CodigoAlternativo", "PROVARTI_CodigoAlternativo"}},
        QStringLiteral("FROM LSOLICTD L LEFT OUTER JOIN SOLICTD S ON S.NumeroSolicitud = "
                       "L.NumeroSolicitud LEFT OUTER JOIN PROVARTI PA ON PA.CodigoProveedor = "
                       "S.CodigoProveedor AND PA.CodigoArticulo = L.CodigoArticulo "
                       "WHERE L.NumeroSolicitud = ? ORDER BY L.Linea"));
    return c;
}

using TParesDatos = QList<QPair<QString, QString>>;

// The rows of the answer as key and value pairs, values in the program's fixed forms.
QList<TParesDatos> ParesDeFilas(const TSqlResult& r, const QStringList& Claves)
{
    QList<TParesDatos> filas;
    for (const auto& fila : r.rows) {
        TParesDatos pares;
        // Stops at the shorter of the two lists, so a row with fewer columns than keys gives fewer
        // pairs instead of reading past its end.
        for (int i = 0; i < Claves.size() && i < fila.size(); ++i)
            pares << qMakePair(Claves.at(i), ValorATexto(fila.at(i)));
        filas << pares;
    }
    return filas;
}

// Returns the value of the first pair with this key. A missing key and an empty value both give
// empty text, so a caller cannot tell them apart.
QString ValorDatos(const TParesDatos& Pares, const QString& Clave)
{
    for (const auto& p : Pares)
        if (p.first == Clave)
            return p.second;
    return {};
}

// Replaces the value in place, which keeps the position of the pair, and appends a pair when the
// key is new. Used where a column already read has to change; appending there would leave two
// pairs with one key, and ValorDatos would go on finding the old one.
void FijarDatos(TParesDatos& Pares, const QString& Clave, const QString& Valor)
{
    for (auto& p : Pares)
        if (p.first == Clave) {
            p.second = Valor;
            return;
        }
    Pares << qMakePair(Clave, Valor);
}

// The pairs hold text, so a number needed for a calculation is converted back from the form
// ValorATexto gave it.
double NumeroDatos(const TParesDatos& Pares, const QString& Clave)
{
    return TextoANumero(ValorDatos(Pares, Clave));
}

QString TextoNumeroDatos(double Valor)
{
    return ValorATexto(QVariant(Valor));
}

// Adds our own company's data under the prefix PARAGENE_, for example PARAGENE_CIF, so that it
// does not clash with the document's own RazonSocial, Poblacion or Direccion.
void AnadirPropios(TParesDatos& Cabecera, const QVariantMap& Propios)
{
    for (const char* c : {"RazonSocial", "Poblacion", "CodigoPostal", "Provincia", "Direccion",
                          "CIF", "PersonaContacto"})
        Cabecera << qMakePair(QStringLiteral("PARAGENE_") + QLatin1String(c),
                              Campo(Propios, QLatin1String(c)).toString());
}

// The freight or packing amount with its VAT and surcharge (the header's percentages).
void AnadirPortes(TParesDatos& Cabecera, const QString& Sufijo, const QString& ClaveConIVA,
                  double Importe, double IVA, double Rgo)
{
    // IVA and Rgo are fractions, not percentages. With Importe 100, IVA 0.21 and Rgo 0.052 the
    // keys get 21, 5.2 and 26.2, and ClaveConIVA gets 121: that last amount includes the VAT but
    // not the surcharge. Sufijo keeps the freight and packing keys apart.
    Cabecera << qMakePair(QStringLiteral("ImporteIVAPortes_") + Sufijo, TextoNumeroDatos(Importe * IVA))
             << qMakePair(QStringLiteral("ImporteRgoPortes_") + Sufijo, TextoNumeroDatos(Importe * Rgo))
             << qMakePair(QStringLiteral("ImporteIVARgoPortes_") + Sufijo,
                          TextoNumeroDatos(Importe * IVA + Importe * Rgo))
             << qMakePair(ClaveConIVA, TextoNumeroDatos(Importe + Importe * IVA));
}

// Puts the prefix on a message once: a text that already starts with "Error:" is returned
// unchanged, so wrapping it again does no harm.
QString ConErrorUBL(const QString& Texto)
{
    return Texto.startsWith(QLatin1String("Error:")) ? Texto : QStringLiteral("Error: ") + Texto;
}

QString TextoLineasDatos(const QList<TParesDatos>& Lineas)
{
    QStringList textos;
    for (const TParesDatos& l : Lineas)
        textos << UnirParesOfertaUBL(l, kSeparadorDatos);
    return textos.join(kFinDatos);
}
} // namespace

// Runs one of the statements above with the document number as its parameter. A number without
// rows is still a success and leaves Filas empty, so the callers check the header for that
// themselves. On failure Filas is left untouched and Error holds the database's message.
bool TIntercambioOdette::LeerDocumentoUBL(const QString& Sql, const QStringList& Claves,
                                          int Numero, QList<QList<QPair<QString, QString>>>& Filas,
                                          QString& Error)
{
    const TSqlResult r = Conexion().Execute(Sql, {Numero});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    Filas = ParesDeFilas(r, Claves);
    return true;
}

// Copies the attachments into Carpeta and returns one "key;path" entry for each. Empty text with
// Error empty means there is nothing to send: no BLOBTAB table, no attachments, or a user who
// declined. A failure also returns empty text, so the caller has to look at Error and not at the
// result. The pattern for the lines ends in "|%", so document 15 matches "15|2" but not "150|2".
QString TIntercambioOdette::AdjuntosParaEnviar(const QString& Tabla, const QString& TablaLineas,
                                               int Numero, const QString& Pregunta,
                                               const QString& Carpeta, QString& Error)
{
    if (!Conexion().Catalogue().TableExists(QStringLiteral("BLOBTAB")))
        return {};
    // Received attachments ("Entrada-…") never go out again.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre FROM BLOBTAB "
                       "WHERE ((NombreTabla = ? AND ClaveTabla = ?) OR (NombreTabla = ? AND "
                       "ClaveTabla LIKE ?)) AND IdObjeto NOT LIKE 'Entrada-%' "
                       "ORDER BY ClaveTabla, IdObjeto"),
        {Tabla, QString::number(Numero), TablaLineas, QString::number(Numero) + QStringLiteral("|%")});
    if (!r.ok) {
        Error = r.error;
        return {};
    }
    // The question is put only when there is something to attach, because the test for empty rows
    // comes first. Anything other than "SI" counts as a refusal.
    QString respuesta;
    if (r.rows.isEmpty() || MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) !=
                                QLatin1String("SI"))
        return {};
    if (!ModuloDatos) {
        Error = QStringLiteral("No se pueden leer los documentos adjuntos");
        return {};
    }
    // The document's own first, then its lines'.
    auto filas = r.rows;
    // A stable partition keeps the order of the query inside both groups, so the lines'
    // attachments stay sorted by key and object.
    std::stable_partition(filas.begin(), filas.end(),
                          [&](const QVector<QVariant>& f) { return f.at(0).toString() == Tabla; });
    QStringList lineas, usados;
    for (const auto& fila : filas) {
        const QString tipo = fila.at(3).toString().trimmed();
        // The name comes from stored data and becomes a file name in Carpeta, so it passes through
        // NombreSeguro first, and so does the type when it is added. With type "pdf", "plano"
        // becomes "plano.pdf", while "plano.PDF" stays as it is because the ending is compared
        // without regard to case.
        QString nombre = documentoubloferta::NombreSeguro(fila.at(4).toString());
        if (!tipo.isEmpty() && !nombre.endsWith(QLatin1Char('.') + tipo, Qt::CaseInsensitive))
            nombre += QLatin1Char('.') + documentoubloferta::NombreSeguro(tipo);
        // Two attachments of one name each keep their own file.
        QString archivo = nombre;
        // Three attachments called "plano.pdf" become "plano.pdf", "1-plano.pdf" and
        // "2-plano.pdf". Names are compared in lower case, since on a file system that ignores
        // case "Plano.pdf" would overwrite "plano.pdf".
        for (int i = 1; usados.contains(archivo.toLower()); ++i)
            archivo = QStringLiteral("%1-%2").arg(i).arg(nombre);
        usados << archivo.toLower();
        const QString ruta = QDir(Carpeta).filePath(archivo);
        // One attachment that cannot be read abandons the whole list, so the document is not
        // written with part of what the user agreed to send.
        if (ModuloDatos->GetArchivoEnBLOBTAB(fila.at(0).toString(), fila.at(1).toString(),
                                             fila.at(2).toString(), ruta)
                .isEmpty()) {
            Error = QStringLiteral("No se puede leer el documento adjunto ") + nombre;
            return {};
        }
        // The stored key goes before the path and tells the owner: "15" is the document itself,
        // "15|2" belongs to one of its lines.
        lineas << fila.at(1).toString() + QLatin1Char(';') + ruta;
    }
    return lineas.join(kFinDatos);
}

// Everything that can fail without touching the disk comes first: rows, own company data and
// totals. Header and lines are then completed in memory, and EscribirDocumentoUBL is called last.
QString TIntercambioOdette::GenerarOfertaUBLZoveNet(int NumeroOferta)
{
    QList<TParesDatos> cabeceras, lineas;
    QString error;
    if (!LeerDocumentoUBL(CabeceraOferta().Sql, CabeceraOferta().Claves, NumeroOferta, cabeceras,
                          error) ||
        !LeerDocumentoUBL(LineasOferta().Sql, LineasOferta().Claves, NumeroOferta, lineas, error))
        return ConErrorUBL(error);
    if (cabeceras.isEmpty())
        return ConErrorUBL(QStringLiteral("No existe la oferta ") + QString::number(NumeroOferta));
    QVariantMap propios;
    if (!LeerDatosPropios(propios))
        return ConErrorUBL(QStringLiteral("Debe definir el CIF de su empresa en Parámetros Globales"));
    TTotalesOferta totales{};
    if (!Ofertas().CalculaTotalesOferta(NumeroOferta, false, totales))
        return ConErrorUBL(QStringLiteral("No se han podido calcular los totales de la oferta ") +
                        QString::number(NumeroOferta));

    TParesDatos cabecera = cabeceras.first();
    cabecera << qMakePair(QStringLiteral("CantidadLineas"), QString::number(lineas.size()))
             << qMakePair(QStringLiteral("UnidadMedidaPeso"), QStringLiteral("KG"))
             << qMakePair(QStringLiteral("UnidadMedidaVolumen"), QStringLiteral("M3"))
             << qMakePair(QStringLiteral("CodigoImpuesto"), QStringLiteral("VAT"))
             << qMakePair(QStringLiteral("CodigoRecargo"), QStringLiteral("RE"));
    AnadirPropios(cabecera, propios);
    // These names are paired by index with the entries of totales, so their order must follow the
    // order in which CalculaTotalesOferta fills it.
    const char* const nombresTotales[] = {"ImporteDtoComercial", "ImporteDtoEspecial",
                                          "ImporteDtoPPago",     "ImporteRgoFinanciacion",
                                          "SubTotal",            "BaseImponible",
                                          "Impuestos",           "TotalOferta"};
    for (int i = 0; i < 8; ++i)
        cabecera << qMakePair(QLatin1String(nombresTotales[i]), TextoNumeroDatos(totales[size_t(i)]));
    // The percentages are turned into the fractions AnadirPortes expects, 21 into 0.21. Freight
    // and packing share the same two rates.
    const double iva = NumeroDatos(cabecera, QStringLiteral("PorcentajeIVAPortes")) / 100;
    const double rgo = NumeroDatos(cabecera, QStringLiteral("PorcentajeRgoPortes")) / 100;
    AnadirPortes(cabecera, QStringLiteral("Portes"), QStringLiteral("ImportePortes_ConIVA"),
                 NumeroDatos(cabecera, QStringLiteral("ImportePortes")), iva, rgo);
    AnadirPortes(cabecera, QStringLiteral("Embalajes"), QStringLiteral("ImporteEmbalajes_ConIVA"),
                 NumeroDatos(cabecera, QStringLiteral("ImporteEmbalaje")), iva, rgo);

    // The customer's code of each article, else the one the line's description carries.
    const int cliente = int(NumeroDatos(cabecera, QStringLiteral("CodigoCliente")));
    // Holds one entry per line, including lines without an article, so that pares.at(i) in the
    // loop below belongs to lineas[i]. The codes are fetched in one call for the whole document.
    QList<QPair<int, QString>> pares;
    for (const TParesDatos& l : lineas)
        pares << qMakePair(cliente, ValorDatos(l, QStringLiteral("CodigoArticulo")));
    const auto alternativos = CodigosAlternativosCliente(pares);
    for (int i = 0; i < lineas.size(); ++i) {
        TParesDatos& l = lineas[i];
        QString codigo = ValorDatos(l, QStringLiteral("CodigoArticulo")).isEmpty()
                             ? QString()
                             : alternativos.value(pares.at(i));
        QString descripcion = ValorDatos(l, QStringLiteral("Descripcion"));
        QString ampliada = ValorDatos(l, QStringLiteral("DescripcionAmpliada"));
        // Called with the code found so far, which is empty for a line without an article or an
        // article without a customer code. It works on the three local texts, so all of them are
        // written back afterwards.
        SepararReferencia(codigo, descripcion, ampliada);
        FijarDatos(l, QStringLiteral("Descripcion"), descripcion);
        FijarDatos(l, QStringLiteral("DescripcionAmpliada"), ampliada);
        FijarDatos(l, QStringLiteral("CLIEARTI_CodigoAlternativo"), codigo);
    }
    return EscribirDocumentoUBL(true, QStringLiteral("Oferta"), NumeroOferta, cabecera,
                                TextoLineasDatos(lineas), Campo(propios, "DtosCascadaVenta").toString(),
                                QStringLiteral("OFERTA"),
                                QStringLiteral("LOFERTA"),
                                QStringLiteral("¿Desea incluir los documentos adjuntos en la oferta?"));
}

// Follows the same steps as the quote without totals, freight amounts or customer codes; the
// supplier's article code already comes with the line query. The time is that of the generation,
// as the header query reads no time column.
QString TIntercambioOdette::GenerarSolicitudOfertaUBLZoveNet(int NumeroSolicitud)
{
    QList<TParesDatos> cabeceras, lineas;
    QString error;
    if (!LeerDocumentoUBL(CabeceraSolicitud().Sql, CabeceraSolicitud().Claves, NumeroSolicitud,
                          cabeceras, error) ||
        !LeerDocumentoUBL(LineasSolicitud().Sql, LineasSolicitud().Claves, NumeroSolicitud, lineas,
                          error))
        return ConErrorUBL(error);
    if (cabeceras.isEmpty())
        return ConErrorUBL(QStringLiteral("No existe la solicitud de oferta ") +
                        QString::number(NumeroSolicitud));
    QVariantMap propios;
    if (!LeerDatosPropios(propios))
        return ConErrorUBL(QStringLiteral("Debe definir el CIF de su empresa en Parámetros Globales"));
    TParesDatos cabecera = cabeceras.first();
    cabecera << qMakePair(QStringLiteral("CantidadLineas"), QString::number(lineas.size()))
             << qMakePair(QStringLiteral("Hora"),
                          QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    AnadirPropios(cabecera, propios);
    return EscribirDocumentoUBL(
        false, QStringLiteral("SolcOferta"), NumeroSolicitud, cabecera, TextoLineasDatos(lineas), {},
        QStringLiteral("SOLICTD"), QStringLiteral("LSOLICTD"),
        QStringLiteral("¿Desea incluir los documentos adjuntos en la solicitud?"));
}

// Common last step of both documents. Oferta selects the helper's call, and DtosCascadaVenta is
// passed on only for a quote. Cabecera arrives as pairs and is joined here, whereas Lineas is
// already text.
QString TIntercambioOdette::EscribirDocumentoUBL(bool Oferta, const QString& Prefijo, int Numero,
                                                 const QList<QPair<QString, QString>>& Cabecera,
                                                 const QString& Lineas,
                                                 const QString& DtosCascadaVenta,
                                                 const QString& Tabla,
                                                 const QString& TablaLineas,
                                                 const QString& Pregunta)
{
    // The attachments live only while the document is written.
    const QString privada = TModuloDatos::CarpetaPrivadaAdjuntos();
    // The folder and its contents are deleted when this object goes out of scope, on the error
    // returns too. It therefore has to be declared here and stay alive until the helper has read
    // the attachments.
    QTemporaryDir carpeta(QDir(privada).filePath(QStringLiteral("ubl-XXXXXX")));
    if (privada.isEmpty() || !carpeta.isValid())
        return ConErrorUBL(QStringLiteral("No se puede crear la carpeta temporal de los adjuntos"));
    QString error;
    const QString adjuntos =
        AdjuntosParaEnviar(Tabla, TablaLineas, Numero, Pregunta, carpeta.path(), error);
    if (!error.isEmpty())
        return ConErrorUBL(error);
    const QString ruta =
        RutaArchivoZoveNet(m_odette->Parametro(QStringLiteral("CarpetaDocumentosZOVENET")),
                           NombreArchivoZoveNet(Prefijo, Numero));
    const QString cabecera = UnirParesOfertaUBL(Cabecera, kFinDatos);
    TbcZNE zne;
    // An empty answer counts as success and is replaced by the path of the document. Other text is
    // returned as the helper gave it, without passing through ConErrorUBL.
    const QString respuesta =
        Oferta ? zne.GenerarDocumentoOfertaUBL(ruta, cabecera, Lineas, DtosCascadaVenta, adjuntos)
               : zne.GenerarDocumentoSolicitudOfertaUBL(ruta, cabecera, Lineas, adjuntos);
    return respuesta.isEmpty() ? ruta : respuesta;
}
