/*
 * Prints the packing lists of a range of delivery notes from two temporary tables, one of headers
 * and one of lines. The constructor builds the selection fields, applies values preset by an
 * opener and can start the listing at once. Listar creates both tables on the general connection,
 * reads the notes from the company connection and, for each one, has Cabecera write the header and
 * Lineas the packing lines before the print call joins them. The two table names are members set
 * by Listar, so Cabecera and Lineas work only after it has created the tables.
 */
#include "sales/deliverynotes/TfFACTLPAQ.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFormLayout>

#include <array>
#include <memory>

// The document type under which the constructor loads the print formats to choose from.
const QString TfFACTLPAQ::kTipoDocumento = QStringLiteral("Lista Empaque");
// An opener sets these presets before creating the window. The constructor looks at them only when
// one of the two note numbers is not 0, so client or date presets alone have no effect.
int TfFACTLPAQ::DesdeAlbaranPreset = 0;
int TfFACTLPAQ::HastaAlbaranPreset = 0;
int TfFACTLPAQ::DesdeClientePreset = 0;
int TfFACTLPAQ::HastaClientePreset = 0;
QDate TfFACTLPAQ::DesdeFechaPreset;
QDate TfFACTLPAQ::HastaFechaPreset;
// While this is true, a new window starts its listing from the constructor and Listar passes an
// extra true to ElegirImpresion. Nothing here sets it back, so it stays in force for later windows
// until it is changed elsewhere.
bool TfFACTLPAQ::ListadoDirecto = false;

namespace
{
// Column lists "Name:type:size" of the engine's two tables.
const char* const kDefinicionCabecera =
    "NumeroAlbaran:ftInteger:0:*,CodigoImpreso:ftString:30,NumeroCopias:ftSmallint:0,FechaAlbaran:ftDateTime:0,"
    "CodigoCliente:ftInteger:0,Nombre:ftString:40,RazonSocial:ftString:100,Direccion:ftString:40,"
    "CodigoPostal:ftString:20,Poblacion:ftString:40,Provincia:ftString:40,Pais:ftString:40,Membrete:ftMemo:10,"
    "CIF:ftString:30,CodigoAgente:ftSmallint:0,NombreAgente:ftString:40,CodigoFPago:ftSmallint:0,"
    "DescripcionFPago:ftString:40,CodigoMoneda:ftSmallint:0,DescripcionMoneda:ftString:40,"
    "AbreviaturaMoneda:ftString:5,Cambio:ftFloat:0,CodigoTransporte:ftSmallint:0,NombreTransporte:ftString:40,"
    "CodigoReexpedidor:ftSmallint:0,NombreReexpedidor:ftString:40,Reexpedidor:ftString:40,SuPedido:ftString:30,"
    "PlazoEntrega:ftString:30,CodigoProveedor:ftString:20,TipoEmbalaje:ftString:30,MarcasEmbalaje:ftString:20,"
    "NumeroBultos:ftFloat:0,PesoNeto:ftFloat:0,PesoBruto:ftFloat:0,Volumen:ftFloat:0,DtoPPago:ftFloat:0,"
    "ImporteDtoPPago:ftFloat:0,RgoFinanciacion:ftFloat:0,ImporteRgoFinanciacion:ftFloat:0,DtoComercial:ftFloat:0,"
    "ImporteDtoComercial:ftFloat:0,DtoEspecial:ftFloat:0,ImporteDtoEspecial:ftFloat:0,ImporteEmbalaje:ftFloat:0,"
    "TipoPortes:ftString:10,ImportePortes:ftFloat:0,ImporteAnticipo:ftFloat:0,Subtotal:ftFloat:0,"
    "BaseImponible:ftFloat:0,Impuestos:ftFloat:0,TotalAlbaran:ftFloat:0,Observaciones:ftMemo:10,"
    "ObservacionesEmpaque:ftMemo:10,Incoterms:ftString:40,Seguros:ftFloat:0,Fletes:ftFloat:0,"
    "ImporteBruto:ftFloat:0,BaseImponible1:ftFloat:0,BaseImponible2:ftFloat:0,BaseImponible3:ftFloat:0,"
    "PorcentajeIVA1:ftString:10,PorcentajeIVA2:ftString:10,PorcentajeIVA3:ftString:10,ImporteIVA1:ftFloat:0,"
    "ImporteIVA2:ftFloat:0,ImporteIVA3:ftFloat:0,PorcentajeRgo1:ftString:10,PorcentajeRgo2:ftString:10,"
    "PorcentajeRgo3:ftString:10,ImporteRgo1:ftFloat:0,ImporteRgo2:ftFloat:0,ImporteRgo3:ftFloat:0,"
    "NumeroFactura:ftInteger:0,TotalContenedores:ftInteger:0,TotalEnvases:ftInteger:0,TotalCantidad:ftFloat:0";
// Column names must match the keys that Lineas puts in its map and the columns named in its
// UPDATE. The three columns marked with an asterisk are those of the primary index declared in
// Listar.
const char* const kDefinicionLineas =
    "NumeroAlbaran:ftInteger:0:*,Linea:ftSmallint:0:*,LineaMemo:ftSmallint:0:*,CodigoArticulo:ftString:30,"
    "Descripcion:ftMemo:10,NumeroPlano:ftString:30,Version:ftString:20,NumeroLote:ftString:20,Cantidad:ftFloat:0,"
    "Precio:ftFloat:0,Dto1:ftFloat:0,Dto2:ftFloat:0,Dto3:ftFloat:0,Importe:ftFloat:0,PrecioNeto:ftFloat:0,"
    "LineaAlbaran:ftSmallint:0,SuPedido:ftString:30,CodigoAlternativo:ftString:20,NumeroRegistro:ftInteger:0,"
    "LineaRegistro:ftSmallint:0,NumeroMovimiento:ftInteger:0,NumeroFactura:ftInteger:0,"
    "CodigoEnvaseContenedor:ftString:30,DescripcionContenedor:ftString:40,ContenedorInicial:ftSmallint:0,"
    "ContenedorFinal:ftSmallint:0,CodigoEnvase:ftString:30,DescripcionEnvase:ftString:40,CantidadEnvases:ftFloat:0,"
    "CantidadPorEnvase:ftFloat:0,NumeroEnvaseContenedor:ftSmallint:0,NumeroEnvase:ftSmallint:0,PesoNeto:ftFloat:0,"
    "PesoBruto:ftFloat:0,PesoBrutoConContenedor:ftFloat:0,PesoBrutoConEnvase:ftFloat:0,"
    "PesoNetoContenedor:ftFloat:0,PesoNetoEnvase:ftFloat:0,MedidasEnvaseContenedor:ftString:30,"
    "MedidasEnvase:ftString:30,Contenido:ftString:40,CodigoCliente:ftInteger:0,LineaPacking:ftSmallint:0";

QString Declaracion(const QString& Titulo, const char* Columnas, const QString& Indice)
{
    QString d = Titulo + QStringLiteral("\r\n");
    int n = 0;
    for (const QString& c : QString::fromLatin1(Columnas).split(QLatin1Char(','))) {
        const QStringList p = c.split(QLatin1Char(':'));
        // Most columns have no fourth part; value(3) then gives an empty text, where indexing
        // would run past the end of the list.
        d += QStringLiteral("/C/%1/%2/%3/%4/%5\r\n").arg(++n).arg(p[0], p[1], p[2], p.value(3));
    }
    return d + QStringLiteral("/I/1/<Primary>/") + Indice + QStringLiteral("\r\n");
}

// A typed date: the program's date format, else day/month/year with two or four digits.
QDate FechaCampo(const QString& Texto)
{
    // A result up to 1899 is not accepted as the program's format, and the text is then read again
    // as day/month/year.
    const QDate d = TextoAFecha(Texto);
    if (d.isValid() && d.year() > 1899)
        return d;
    QDate f = QDate::fromString(Texto.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!f.isValid()) {
        // Qt places a two-digit year in the 1900s, so years before 1950 move up a century:
        // "31/12/24" is read as 1924 and becomes 2024, while "1/6/75" stays 1975. A text that fits
        // no form comes back as an invalid date, which DatosCorrectos refuses.
        f = QDate::fromString(Texto.trimmed(), QStringLiteral("d/M/yy"));
        if (f.isValid() && f.year() < 1950)
            f = f.addYears(100);
    }
    return f;
}

// Zero gives an empty text, so an unused tax group shows no "0%". Fifteen significant digits in
// general format give 21 as "21%" and 5.2 without trailing zeros or binary noise.
QString Porcentaje(double p)
{
    return p == 0 ? QString() : QLocale().toString(p, 'g', 15) + QLatin1Char('%');
}
} // namespace

TfFACTLPAQ::TfFACTLPAQ(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLPAQ"), Titulo())
{
    m_facturacion = MDFacturacion();
    m_almacen = MDAlmacen();
    const TCamposRango edit = Rango();
    // The default range is the whole current year, written with two digits: in 2025 it runs from
    // 1/1/25 to 31/12/25. FechaCampo turns these back into full years.
    const QString anyo = Reloj::Hoy().toString(QStringLiteral("yy"));
    CrearRango(edit, QStringLiteral("1/1/") + anyo, QStringLiteral("31/12/") + anyo);
    edit(DesdeFactura, "DesdeFactura", QStringLiteral("Desde Factura"), QStringLiteral("0"), 9);
    edit(HastaFactura, "HastaFactura", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    CrearFormatoImpreso();
    AgruparPorLineaAlbaran = new TCheckBox(this, QStringLiteral("Agrupar Por Línea de Albarán"));
    AgruparPorLineaAlbaran->setChecked(true);
    EnFormatoLineal = new TCheckBox(this, QStringLiteral("En Formato Lineal"));
    // The box above is ticked before the signal is connected, so the handler does not run for that
    // first state and the disabled start has to be set by hand.
    EnFormatoLineal->setEnabled(false);
    Campos()->addRow(AgruparPorLineaAlbaran);
    Campos()->addRow(EnFormatoLineal);
    connect(AgruparPorLineaAlbaran, &QCheckBox::toggled, this, [this](bool agrupar) {
        // Lineas reads the tick and not whether the box is enabled, so the tick must be cleared as
        // well as the box disabled; otherwise grouping and linear format could apply together.
        if (agrupar)
            EnFormatoLineal->setChecked(false);
        EnFormatoLineal->setEnabled(!agrupar);
    });
    // Without the invoicing module there is no connection to pass, and Listar later stops for the
    // same reason.
    CargarFormatos(m_facturacion ? &m_facturacion->Conexion() : nullptr, kTipoDocumento);
    Completar(false);
    // Runs after the default ranges have been filled in, so the presets replace them. The dates
    // are written with four-digit years, which leaves no century to work out.
    if (DesdeAlbaranPreset != 0 || HastaAlbaranPreset != 0) {
        PonerAlbaranes(DesdeAlbaranPreset, HastaAlbaranPreset);
        DesdeCliente->SetText(QString::number(DesdeClientePreset));
        HastaCliente->SetText(QString::number(HastaClientePreset));
        DesdeFecha->SetText(DesdeFechaPreset.toString(QStringLiteral("d/M/yyyy")));
        HastaFecha->SetText(HastaFechaPreset.toString(QStringLiteral("d/M/yyyy")));
        // Clearing the note numbers is enough to retire all the presets, since the test above
        // looks at nothing else; the next window opens with its own defaults.
        DesdeAlbaranPreset = HastaAlbaranPreset = 0;
    }
    if (ListadoDirecto)
        ListarAlAbrir();
}

// A missing format is said, and the ranges are still checked; the dates are read as typed
// with two or four digits of year.
bool TfFACTLPAQ::DatosCorrectos()
{
    // The base result is kept instead of returned at once, so a wrong range is reported even when
    // the base check has already failed. It decides the outcome only if the ranges pass.
    const bool ok = TfListadoSeleccion::DatosCorrectos();
    if (!NumerosRangoValidos())
        return false;
    // The first wrong date stops the check with its own message. Besides texts that are no date at
    // all, dates up to 1/1/1890 are refused.
    for (const auto& [edit, titulo] : QList<QPair<TEdit*, QString>>{{DesdeFecha, QStringLiteral("Desde Fecha")},
                                                                    {HastaFecha, QStringLiteral("Hasta Fecha")}})
        if (!FechaCampo(edit->Text()).isValid() || FechaCampo(edit->Text()) <= QDate(1890, 1, 1)) {
            MensajeAviso(QStringLiteral("¡El valor de ") + titulo + QStringLiteral(" es incorrecto! Repita por favor."));
            return false;
        }
    return ok;
}

// Settles the printing choice, builds and fills both tables and prints them. Any early return
// leaves before the print call.
void TfFACTLPAQ::Listar()
{
    if (ListadoDirecto)
        ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido(), true);
    else
        ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido());
    // The general database holds the temporary tables and the module gives access to the company
    // data; without either there is nothing to fill.
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !m_facturacion)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TSqlConnection& empresa = m_facturacion->Conexion();
    // Keep this object in scope until the print call has returned, since both tables are created
    // through it.
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"),
                              Declaracion(QStringLiteral("Tabla Temporal"), kDefinicionCabecera, QStringLiteral("NumeroAlbaran")));
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"),
                            Declaracion(QStringLiteral("Tabla Temporal 1"), kDefinicionLineas,
                                        QStringLiteral("NumeroAlbaran;Linea;LineaMemo")));
    // An empty name means that the table could not be created, and the inserts and the UPDATE
    // further on would have no table to name.
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    // All bounds are inclusive. The dates go through FechaCampo, as in DatosCorrectos, so the
    // range that was checked is the range that is read.
    const TSqlResult albaranes = empresa.Execute(
        QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran >= ? AND NumeroAlbaran <= ? AND CodigoCliente >= ? "
                       "AND CodigoCliente <= ? AND Fecha >= ? AND Fecha <= ? ORDER BY NumeroAlbaran"),
        {DesdeAlbaran->Text().toInt(), HastaAlbaran->Text().toInt(), DesdeCliente->Text().toInt(),
         HastaCliente->Text().toInt(), QDateTime(FechaCampo(DesdeFecha->Text()), QTime(0, 0)),
         QDateTime(FechaCampo(HastaFecha->Text()), QTime(0, 0))});
    // Cleared just before the loop, so that a key pressed earlier does not stop this run.
    EscapePulsado = false;
    for (const auto& fila : albaranes.rows) {
        // Handling pending events between notes gives the Escape flag a chance to change while the
        // loop is busy. Breaking off still leads to the print call, which then lists the notes
        // finished so far.
        QApplication::processEvents(QEventLoop::AllEvents);
        if (EscapePulsado)
            break;
        // The row becomes a map by column name, so Cabecera and Lineas do not depend on the column
        // order of SELECT *.
        QVariantMap albaran;
        for (int i = 0; i < albaranes.columns.size(); ++i)
            albaran.insert(albaranes.columns[i].name, fila[i]);
        Cabecera(general, empresa, albaran);
        Lineas(general, empresa, albaran);
    }
    // The lines are tied to their header by NumeroAlbaran, the leading field of both index lists.
    // The call is made even when no note fell in the range.
    ImprimirListado(ImpresoraIncondicional, {m_cabecera, m_lineas, QStringLiteral("NumeroAlbaran;Linea;LineaMemo"),
                                             QStringLiteral("NumeroAlbaran")});
}

// Builds the header row of one note: first the columns copied as they are, then names looked up by
// code, the amounts calculated by the invoicing module and the packing totals. A code without a
// row leaves its name empty and does not stop the header.
void TfFACTLPAQ::Cabecera(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& a)
{
    QVariantMap h;
    // These names exist in both ALBARAN and the header table, so a new column can be added here
    // only if it is also declared in kDefinicionCabecera.
    for (const char* c : {"NumeroAlbaran", "CodigoCliente", "Nombre", "RazonSocial", "Direccion", "CodigoPostal",
                          "Poblacion", "Provincia", "Pais", "CIF", "CodigoAgente", "CodigoFPago", "CodigoMoneda",
                          "Cambio", "CodigoTransporte", "CodigoReexpedidor", "Reexpedidor", "SuPedido", "PlazoEntrega",
                          "TipoEmbalaje", "MarcasEmbalaje", "NumeroBultos", "PesoNeto", "PesoBruto", "Volumen",
                          "DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "ImporteEmbalaje", "TipoPortes",
                          "ImportePortes", "ImporteAnticipo", "Observaciones", "Incoterms", "Seguros", "Fletes"})
        h[QString::fromLatin1(c)] = a.value(QString::fromLatin1(c));
    h["NumeroCopias"] = 1;
    h["FechaAlbaran"] = a.value("Fecha");
    QString membrete = TextoFila(a, "Nombre") + "\r\n" + TextoFila(a, "RazonSocial") + "\r\n" +
                       TextoFila(a, "Direccion") + "\r\n" + TextoFila(a, "CodigoPostal") + ' ' +
                       TextoFila(a, "Poblacion") + "\r\n" + TextoFila(a, "Provincia") + ' ' +
                       TextoFila(a, "Pais");
    // A character set in the general parameters can stand for a line break inside the address
    // texts. It is replaced before blank lines are removed, because the replacement can create new
    // ones.
    const QString separador = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorCRLF")) : QString();
    if (!separador.isEmpty())
        membrete.replace(separador, QStringLiteral("\r\n"));
    // One pass is not enough: with company name and address both empty, three line breaks follow
    // the name, and a single replacement still leaves two. The loop runs until no empty line
    // remains.
    while (membrete.contains(QStringLiteral("\r\n\r\n")))
        membrete.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    h["Membrete"] = membrete;
    // Only the part of the note's observations kept under this key goes to the packing list; the
    // full text is copied separately above.
    h["ObservacionesEmpaque"] = ValorClave(QStringLiteral("Observaciones de Lista de Empaque"),
                                           TextoFila(a, "Observaciones"));
    const QVariantMap cliente =
        LeerFilaMapa(Empresa, QStringLiteral("SELECT CodigoProveedor, CIF, Instrucciones FROM CLIENTE WHERE Codigo = ?"),
                     {a.value("CodigoCliente")});
    h["CodigoProveedor"] = cliente.value("CodigoProveedor");
    // The tax number stored on the note has priority, and the customer's current one only fills a
    // gap.
    if (TextoFila(a, "CIF").isEmpty())
        h["CIF"] = cliente.value("CIF");
    // The customer's form code is one of the keyed values inside the free text of Instrucciones.
    h["CodigoImpreso"] = ValorClave(QStringLiteral("ImpresoListaEmpaque"), TextoFila(cliente, "Instrucciones"));
    auto nombre = [&Empresa](const QString& sql, const QVariant& codigo) {
        return LeerFilaMapa(Empresa, sql, {codigo});
    };
    h["NombreAgente"] = nombre(QStringLiteral("SELECT Nombre FROM AGENTE WHERE Codigo = ?"), a.value("CodigoAgente")).value("Nombre");
    h["DescripcionFPago"] =
        nombre(QStringLiteral("SELECT Descripcion FROM FPAGO WHERE Codigo = ?"), a.value("CodigoFPago")).value("Descripcion");
    const QVariantMap moneda =
        nombre(QStringLiteral("SELECT Descripcion, Abreviatura FROM MONEDA WHERE Codigo = ?"), a.value("CodigoMoneda"));
    h["DescripcionMoneda"] = moneda.value("Descripcion");
    h["AbreviaturaMoneda"] = moneda.value("Abreviatura");
    h["NombreTransporte"] =
        nombre(QStringLiteral("SELECT Nombre FROM TRANSPRT WHERE Codigo = ?"), a.value("CodigoTransporte")).value("Nombre");
    h["NombreReexpedidor"] =
        nombre(QStringLiteral("SELECT Nombre FROM TRANSPRT WHERE Codigo = ?"), a.value("CodigoReexpedidor")).value("Nombre");
    // Starts as zeros, so positions that the calculation does not set print as 0 or, for
    // percentages, as an empty text.
    std::array<double, 24> t{};
    m_facturacion->CalculaTotalesAlbaran(a.value("NumeroAlbaran").toInt(), QStringLiteral("Todo"), t, false);
    const char* importes[] = {"ImporteDtoComercial", "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion",
                              "Subtotal", "BaseImponible", "Impuestos", "TotalAlbaran"};
    // Positions 0 to 7 follow the order of the names above, so the two must be kept aligned.
    // Position 4 is used twice, as Subtotal and as ImporteBruto.
    for (int i = 0; i < 8; ++i)
        h[QString::fromLatin1(importes[i])] = t[i];
    h["ImporteBruto"] = t[4];
    // Each kind of value takes three consecutive positions, one per tax group. For the second
    // group, g = 1 reads the base from 10, the VAT percentage from 13 and its amount from 16, and
    // the Rgo pair from 19 and 22.
    for (int g = 0; g < 3; ++g) {
        const QString n = QString::number(g + 1);
        h["BaseImponible" + n] = t[9 + g];
        h["PorcentajeIVA" + n] = Porcentaje(t[12 + g]);
        h["ImporteIVA" + n] = t[15 + g];
        h["PorcentajeRgo" + n] = Porcentaje(t[18 + g]);
        h["ImporteRgo" + n] = t[21 + g];
    }
    // The packing totals of the rows printed (those whose delivery-note line exists).
    const QVariantMap totales = LeerFilaMapa(
        Empresa,
        QStringLiteral("SELECT COALESCE(MAX(P.NumeroEnvaseContenedor), 0) AS Contenedores, COUNT(*) AS Envases, "
                       "COALESCE(SUM(P.Cantidad), 0) AS Cantidad FROM LPACKING P INNER JOIN LALBARAN L ON "
                       "L.NumeroAlbaran = P.NumeroAlbaran AND L.Linea = P.LineaAlbaran WHERE P.NumeroAlbaran = ?"),
        {a.value("NumeroAlbaran")});
    // This is the highest container number, while TotalEnvases counts packing rows: ten rows
    // spread over containers 1 to 3 give 3 and 10. A note without matching rows gives 0 for all
    // three totals.
    h["TotalContenedores"] = totales.value("Contenedores").toInt();
    h["TotalEnvases"] = totales.value("Envases").toInt();
    h["TotalCantidad"] = totales.value("Cantidad").toDouble();
    QString error;
    // A header that cannot be written is reported, but the run goes on and Listar still calls
    // Lineas for the note.
    if (!InsertarFilaTabla(General, m_cabecera, h, error))
        MensajeAviso(error);
}

// Turns the packing rows of one note into printed lines. With grouping on, a row whose key has
// already been printed is added to that line in the temporary table; other rows become new lines,
// which carry container and package details only where a new container or package begins.
void TfFACTLPAQ::Lineas(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& a)
{
    const int numero = a.value("NumeroAlbaran").toInt();
    const int cliente = a.value("CodigoCliente").toInt();
    const bool agrupar = AgruparPorLineaAlbaran->isChecked();
    const bool lineal = EnFormatoLineal->isChecked();
    // Container and package changes are found by comparing with the line written before, so the
    // rows of one container, and of one package inside it, have to arrive together.
    const TSqlResult filas = Empresa.Execute(
        QStringLiteral("SELECT * FROM LPACKING WHERE NumeroAlbaran = ? ORDER BY NumeroAlbaran, NumeroEnvaseContenedor, "
                       "NumeroEnvase, LineaAlbaran"),
        {numero});
    // No number reads as "@", so the first row opens a new container and a new package whatever
    // its numbers are.
    QString contenedorAnt = QStringLiteral("@"), envaseAnt = QStringLiteral("@");
    int linea = 0;
    // Merged lines by article, container type and package type.
    QHash<QString, int> agrupadas;
    for (const auto& fila : filas.rows) {
        QVariantMap p;
        for (int i = 0; i < filas.columns.size(); ++i)
            p.insert(filas.columns[i].name, fila[i]);
        const QVariantMap l = LeerFilaMapa(Empresa, QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?"),
                                           {numero, p.value("LineaAlbaran")});
        // Packing rows without a delivery-note line are skipped, in agreement with the inner join
        // behind the header totals.
        if (l.isEmpty())
            continue;
        const bool conContenedor = !TextoFila(p, "CodigoEnvaseContenedor").isEmpty();
        // The gross weight includes the container when the row names one, and otherwise only the
        // package.
        const double brutoFila = conContenedor ? p.value("PesoBrutoConContenedor").toDouble()
                                               : p.value("PesoBrutoConEnvase").toDouble();
        const QString clave = TextoFila(l, "CodigoArticulo") + '|' +
                              TextoFila(p, "CodigoEnvaseContenedor") + '|' +
                              TextoFila(p, "CodigoEnvase");
        if (agrupar && agrupadas.contains(clave)) {
            // The running totals live in the temporary table and not in memory, so they are read
            // back, increased and written again.
            const QVariantMap m = LeerFilaMapa(General, QStringLiteral("SELECT Cantidad, PesoNeto, PesoBruto, CantidadEnvases "
                                                                       "FROM %1 WHERE NumeroAlbaran = ? AND Linea = ?")
                                                            .arg(m_lineas),
                                               {numero, agrupadas[clave]});
            const double cantidad = m.value("Cantidad").toDouble() + p.value("Cantidad").toDouble();
            // The amount is worked out anew from the merged quantity, instead of adding up amounts
            // per row, so quantity, amount and net price on the line agree.
            const double importe = m_almacen ? m_almacen
                                                   ->CalculaImporteLinea(cantidad, l.value("Precio").toDouble(),
                                                                         l.value("Dto1").toDouble(), l.value("Dto2").toDouble(),
                                                                         l.value("Dto3").toDouble(), a.value("CodigoMoneda").toInt())
                                                   .ADouble()
                                             : 0;
            // Three packages of 50 in containers 1, 1 and 2 end as one line with a quantity of
            // 150, 3 packages and containers 1 to 2. ContenedorInicial and CantidadPorEnvase are
            // not touched and keep the values of the first row.
            General.Execute(QStringLiteral("UPDATE %1 SET Cantidad = ?, Importe = ?, PrecioNeto = ?, PesoNeto = ?, "
                                           "PesoBruto = ?, CantidadEnvases = ?, ContenedorFinal = ? WHERE NumeroAlbaran = ? "
                                           "AND Linea = ?")
                                .arg(m_lineas),
                            {cantidad, importe, cantidad != 0 ? importe / cantidad : 0.0,
                             m.value("PesoNeto").toDouble() + p.value("PesoNeto").toDouble(),
                             m.value("PesoBruto").toDouble() + brutoFila, m.value("CantidadEnvases").toDouble() + 1,
                             p.value("NumeroEnvaseContenedor"), numero, agrupadas[clave]});
            // Leaving here skips the update of the previous container and package, so these
            // describe the last line written and not the last row read. The first new line in a
            // container therefore still gets its details after merged rows.
            continue;
        }
        ++linea;
        const double cantidad = p.value("Cantidad").toDouble();
        const double importe =
            m_almacen ? m_almacen
                            ->CalculaImporteLinea(cantidad, l.value("Precio").toDouble(), l.value("Dto1").toDouble(),
                                                  l.value("Dto2").toDouble(), l.value("Dto3").toDouble(),
                                                  a.value("CodigoMoneda").toInt())
                            .ADouble()
                      : 0;
        // The line starts as a group of one package whose first and last container are the same,
        // which is the state the merge above builds on. LineaMemo is 0 on every line written here,
        // so note and line number identify a row in the UPDATE.
        QVariantMap n{{"NumeroAlbaran", numero},
                      {"Linea", linea},
                      {"LineaMemo", 0},
                      {"CodigoArticulo", l.value("CodigoArticulo")},
                      {"Descripcion", TextoFila(l, "Descripcion") + "\r\n" + TextoFila(l, "DescripcionAmpliada")},
                      {"Version", l.value("Version")},
                      {"NumeroLote", l.value("NumeroLote")},
                      {"Cantidad", cantidad},
                      {"Precio", l.value("Precio")},
                      {"Dto1", l.value("Dto1")},
                      {"Dto2", l.value("Dto2")},
                      {"Dto3", l.value("Dto3")},
                      {"Importe", importe},
                      {"PrecioNeto", cantidad != 0 ? importe / cantidad : 0.0},
                      {"LineaAlbaran", l.value("Linea")},
                      {"NumeroRegistro", l.value("NumeroRegistro")},
                      {"LineaRegistro", l.value("LineaRegistro")},
                      {"NumeroMovimiento", l.value("NumeroMovimiento")},
                      {"NumeroFactura", l.value("NumeroFactura")},
                      {"CodigoEnvaseContenedor", p.value("CodigoEnvaseContenedor")},
                      {"ContenedorInicial", p.value("NumeroEnvaseContenedor")},
                      {"ContenedorFinal", p.value("NumeroEnvaseContenedor")},
                      {"CodigoEnvase", p.value("CodigoEnvase")},
                      {"CantidadEnvases", 1},
                      {"CantidadPorEnvase", cantidad},
                      {"PesoNeto", p.value("PesoNeto")},
                      {"PesoBruto", brutoFila},
                      {"Contenido", (TextoFila(l, "CodigoArticulo") + " - " + TextoFila(l, "Descripcion")).left(40)},
                      {"CodigoCliente", cliente},
                      {"LineaPacking", p.value("Linea")}};
        const QVariantMap pedido = LeerFilaMapa(Empresa, QStringLiteral("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = ?"),
                                                {l.value("NumeroRegistro")});
        // An order without a SuPedido of its own borrows the note's; when the order row does not
        // exist the column is left unset.
        if (!pedido.isEmpty())
            n["SuPedido"] = TextoFila(pedido, "SuPedido").isEmpty() ? a.value("SuPedido") : pedido.value("SuPedido");
        const QVariantMap articulo = LeerFilaMapa(Empresa, QStringLiteral("SELECT CodigoAlternativo FROM ARTICULO WHERE Codigo = ?"),
                                                  {l.value("CodigoArticulo")});
        if (!articulo.isEmpty() && m_almacen) {
            const QVariantList esp = m_almacen
                                         ->MirarEspecificacionCliente(cliente, TextoFila(l, "CodigoArticulo"),
                                                                      QStringLiteral("NumeroPlano;CodigoAlternativo"))
                                         .toList();
            // value() allows for a list shorter than two, giving an empty text. The article's own
            // alternative code is used when the customer has none.
            n["NumeroPlano"] = esp.value(0).toString();
            n["CodigoAlternativo"] = esp.value(1).toString().isEmpty() ? articulo.value("CodigoAlternativo") : esp.value(1);
        }
        const auto descripcion = [&Empresa](const QVariant& codigo) {
            return LeerFilaMapa(Empresa, QStringLiteral("SELECT Descripcion FROM ENVASE WHERE Codigo = ?"), {codigo})
                .value("Descripcion");
        };
        const QString contenedor = TextoFila(p, "NumeroEnvaseContenedor");
        const QString envase = TextoFila(p, "NumeroEnvase");
        const bool nuevoContenedor = lineal || contenedor != contenedorAnt;
        // A new container also means a new package, since package 1 of container 2 can follow
        // package 1 of container 1. In linear format every line counts as new and so carries full
        // details.
        const bool nuevoEnvase = lineal || nuevoContenedor || envase != envaseAnt;
        if (nuevoContenedor) {
            n["NumeroEnvaseContenedor"] = p.value("NumeroEnvaseContenedor");
            n["MedidasEnvaseContenedor"] = p.value("MedidasEnvaseContenedor");
            n["DescripcionContenedor"] = descripcion(p.value("CodigoEnvaseContenedor"));
            n["PesoBrutoConContenedor"] = p.value("PesoBrutoConContenedor");
            // The net weight is summed over all packing rows of the container, because this line
            // may hold only one of its articles. In linear format the sum is left out, as it would
            // be repeated on each line of the container.
            if (!lineal)
                n["PesoNetoContenedor"] = LeerFilaMapa(Empresa,
                                                       QStringLiteral("SELECT SUM(PesoNeto) AS Suma FROM LPACKING WHERE "
                                                                      "NumeroAlbaran = ? AND NumeroEnvaseContenedor = ?"),
                                                       {numero, p.value("NumeroEnvaseContenedor")})
                                              .value("Suma");
        }
        if (nuevoEnvase) {
            n["NumeroEnvase"] = p.value("NumeroEnvase");
            n["MedidasEnvase"] = p.value("MedidasEnvase");
            n["DescripcionEnvase"] = descripcion(p.value("CodigoEnvase"));
            n["PesoBrutoConEnvase"] = p.value("PesoBrutoConEnvase");
            // The sum is limited by container as well as by package number, so equal package
            // numbers in different containers are not mixed.
            if (!lineal)
                n["PesoNetoEnvase"] = LeerFilaMapa(Empresa,
                                                   QStringLiteral("SELECT SUM(PesoNeto) AS Suma FROM LPACKING WHERE "
                                                                  "NumeroAlbaran = ? AND NumeroEnvaseContenedor = ? AND "
                                                                  "NumeroEnvase = ?"),
                                                   {numero, p.value("NumeroEnvaseContenedor"), p.value("NumeroEnvase")})
                                          .value("Suma");
        }
        contenedorAnt = contenedor;
        envaseAnt = envase;
        QString error;
        // A line that cannot be written is left out; the others still print.
        if (!InsertarFilaTabla(General, m_lineas, n, error)) {
            --linea;
            continue;
        }
        // Stored in both modes but read only when grouping is on; it leads later rows with the
        // same key to this line.
        agrupadas.insert(clave, linea);
    }
}
