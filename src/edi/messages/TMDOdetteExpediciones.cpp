// The despatch-advice writer: a delivery note's articles and containers gathered from its
// packing list or its lines, then the template run over them, flat or by container, with the
// counting rules of EDIFACT, Odette, VDA 4913 and X12 856 messages.
#include "edi/messages/TMDOdette.h"

#include "core/data/routines/MascarasFormato.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/CamposSalidaEDI.h"
#include "edi/messages/PlantillaSalidaEDI.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "stock/TMDAlmacen.h"

#include <cmath>
#include <stdexcept>

// The run of one despatch advice.
struct TDespachoEDI {
    TDatosSalidaEDI Datos; // Documento: the delivery note with its carrier's name
    // Both pointers are borrowed: the temporaries belong to the caller of GenerarAlbaranEDI and
    // the template is a local of that method, so they hold for one run.
    TTemporalesDespachoEDI* T = nullptr;
    TPlantillaSalidaEDI* Plantilla = nullptr;
    QString TipoMensaje, Matricula, HoraLlegada, FechaLlegada;
    // Selects the VDA rules: texts are fitted to patterns, quantities are multiplied by 1000 and
    // 71x records are counted.
    bool Vda = false;
    int NumeroAlbaran = 0;
    // Runs in step with LineasPacking: index i in both lists speaks of the same package.
    QList<TFilaSalidaEDI> Packing;
    // The delivery-note line of each packing row (empty when it has none), and the packing rows
    // of each article in their order.
    QList<TFilaSalidaEDI> LineasPacking;
    // The numbers are positions in Packing and in LineasPacking, not line numbers of the delivery
    // note.
    QHash<QString, QList<int>> PackingPorArticulo;
    // Points into T->Temporal while an article's sections are written and is null otherwise;
    // ValorCampoAlbaranEDI then answers from an empty article. Contenedor follows the same rule.
    const TArticuloDespachoEDI* Articulo = nullptr;
    const TContenedorDespachoEDI* Contenedor = nullptr;
    QString Etiqueta, Lote; // given to the section running
    int NumeroPosicion = 0;
    // NivelJerarquico is a running number, raised for each new level; the other two level fields
    // hold numbers it has already given out.
    int NivelJerarquico = 0, NivelJerarquicoPadre = 0, NivelJerarquicoContenedor = 0, TipoJerarquia = 0;
    int NumeroEnvasesContenedor = 0;
    double CantidadPorContenedor = 0;
    QString ClaseEnvase;
    // Zero means that no such level has been met so far, which NivelX12 uses to choose a parent.
    int UltimoS = 0, UltimoO = 0, UltimoP = 0; // the last T is NivelJerarquicoContenedor
    int Registros7[10] = {};                   // 711 ... 719 at 1 ... 9

    // Runs one section with a label and a lot that hold just for its duration. Both are cleared
    // afterwards, so that a footer or the next header does not print those of the last package.
    void Seccion(const QString& Nombre, const QString& ConEtiqueta = {}, const QString& ConLote = {})
    {
        Etiqueta = ConEtiqueta;
        Lote = ConLote;
        Plantilla->ProcesarSeccionPlantilla(Nombre);
        Etiqueta.clear();
        Lote.clear();
    }
};

namespace
{





// Upper case without the characters EDIFACT and Odette reserve.
QString LimpiarTextoEDI(const QString& Texto)
{
    // "Tapa 2.5:A" becomes "TAPA 25A". The characters are removed and not escaped, so the text can
    // go into an element as it is.
    QString t = Texto.toUpper();
    for (const QChar c : {QLatin1Char('.'), QLatin1Char('+'), QLatin1Char(':'), QLatin1Char('?')})
        t.remove(c);
    return t;
}

// The X12 hierarchy: an "HL*" line numbers a level and names its parent by the level code.
void NivelX12(TDespachoEDI& d, const QString& Linea)
{
    ++d.NivelJerarquico;
    // The level code ends where the element does, before a segment terminator written on the
    // same line ("HL*3*2*I~").
    QString codigo = Linea.split(QLatin1Char('*')).value(3).trimmed();
    // The code ends at the first character that is neither letter nor digit: "I~" becomes "I".
    for (int i = 0; i < codigo.size(); ++i)
        if (!codigo[i].isLetterOrNumber()) {
            codigo.truncate(i);
            break;
        }
    // A shipment is the top of the tree, so its parent is zero.
    if (codigo == QLatin1String("S")) {
        d.UltimoS = d.NivelJerarquico;
        d.NivelJerarquicoPadre = 0;
    } else if (codigo == QLatin1String("O")) {
        d.UltimoO = d.NivelJerarquico;
        d.NivelJerarquicoPadre = d.UltimoS;
    } else if (codigo == QLatin1String("T")) {
        // The tare level shares its field with EscribirJerarquico, which sets it for each
        // container it writes.
        d.NivelJerarquicoContenedor = d.NivelJerarquico;
        d.NivelJerarquicoPadre = d.UltimoO;
    } else if (codigo == QLatin1String("P")) {
        d.UltimoP = d.NivelJerarquico;
        // A pack hangs from the tare if there is one, else from the order.
        d.NivelJerarquicoPadre = d.NivelJerarquicoContenedor > 0 ? d.NivelJerarquicoContenedor : d.UltimoO;
    } else if (codigo == QLatin1String("I")) {
        // An item hangs from its pack; without one, from its tare, else from its order.
        d.NivelJerarquicoPadre = d.UltimoP > 0 ? d.UltimoP : d.NivelJerarquicoContenedor > 0 ? d.NivelJerarquicoContenedor
                                                                                              : d.UltimoO;
    }
}

// GenerarAlbaranEDI installs this as the template's line rule. It keeps the hierarchy and the
// record counts that ValorCampoAlbaranEDI hands back to the template as fields.
void ReglaDespacho(TDespachoEDI& d, const QString& Linea)
{
    if (d.TipoMensaje.startsWith(QLatin1String("X12")) && Linea.startsWith(QLatin1String("HL*")))
        NivelX12(d, Linea);
    // The length is tested before the third character is read, and the range 1 to 9 keeps the
    // index inside the array. A line starting with "713" raises counter 3; one starting with "710"
    // is not counted.
    if (d.Vda && Linea.size() >= 3 && Linea.startsWith(QLatin1String("71")) && Linea[2] >= QLatin1Char('1') &&
        Linea[2] <= QLatin1Char('9'))
        ++d.Registros7[Linea[2].digitValue()];
}

const TArticuloDespachoEDI kSinArticulo;
const TContenedorDespachoEDI kSinContenedor;

} // namespace

// Adds to an article the order its delivery-note line came from and the customer's message that
// asked for it. Both methods that gather articles call it for each line, so the order of the
// article's last line stands.
void TMDOdette::DatosPedidoDespacho(TDespachoEDI& d, TArticuloDespachoEDI& a, const TFilaSalidaEDI& Linea)
{
    const int registro = int(NumeroSalidaEDI(Linea, QStringLiteral("NumeroRegistro")));
    const int linea = int(NumeroSalidaEDI(Linea, QStringLiteral("LineaRegistro")));
    const TFilaSalidaEDI pedido =
        FilaSalida(d.Datos, QStringLiteral("SELECT SuPedido, Fecha FROM PEDIDO WHERE NumeroRegistro = ?"), {registro});
    // The order's own reference is preferred, and the delivery note's fills in when the order has
    // none or is not found. The date below follows the same rule.
    a.SuPedido = TextoSalidaEDI(pedido, QStringLiteral("SuPedido"));
    if (a.SuPedido.isEmpty())
        a.SuPedido = TextoSalidaEDI(d.Datos.Documento, QStringLiteral("SuPedido"));
    a.FechaRegistroPedido = FechaDeValorEDI(pedido.Valor(QStringLiteral("Fecha")));
    if (!a.FechaRegistroPedido.isValid())
        a.FechaRegistroPedido = FechaDeValorEDI(d.Datos.Documento.Valor(QStringLiteral("Fecha")));
    // A line can appear in several messages. The ordering puts the latest date first and, on equal
    // dates, the highest message number.
    const TFilaSalidaEDI mensaje = FilaSalida(
        d.Datos,
        QStringLiteral("SELECT D.NumeroMensaje, D.FechaMensaje FROM LDELINS L JOIN DELINS D ON L.NumeroMensaje = "
                       "D.NumeroMensaje WHERE L.NumeroRegistro = ? AND L.LineaRegistro = ? "
                       "ORDER BY D.FechaMensaje DESC, D.NumeroMensaje DESC"),
        {registro, linea});
    a.NumeroMensaje = TextoSalidaEDI(mensaje, QStringLiteral("NumeroMensaje"));
    // Without a message the date is the moment of the run, so the field still prints a usable
    // date.
    a.FechaMensajePedido = mensaje.isEmpty() ? d.Datos.Ahora
                                             : FechaDeValorEDI(mensaje.Valor(QStringLiteral("FechaMensaje")));
    a.RegistroPedido = registro;
    a.LineaRegistroPedido = linea;
}

// The note's lines are read in one statement and kept as each would be read alone; a packing
// row whose line is not among them reads it alone (and finds none).
void TMDOdette::LineasListaEmpaque(TDespachoEDI& d)
{
    // The statement and its values identify a remembered row, so the text used to store the lines
    // must be the very one used to ask for them below.
    const QString sql = QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?");
    for (const TFilaSalidaEDI& linea : FilasSalidaEDI(
             Conexion(), QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? ORDER BY Linea"), {d.NumeroAlbaran}))
        RecordarFilaSalida(d.Datos, sql, {d.NumeroAlbaran, int(NumeroSalidaEDI(linea, QStringLiteral("Linea")))}, linea);
    d.LineasPacking.clear();
    d.PackingPorArticulo.clear();
    for (const TFilaSalidaEDI& fila : std::as_const(d.Packing)) {
        // A packing row refers to its delivery-note line through LineaAlbaran.
        const TFilaSalidaEDI linea =
            FilaSalida(d.Datos, sql, {d.NumeroAlbaran, int(NumeroSalidaEDI(fila, QStringLiteral("LineaAlbaran")))});
        // The size before the append is the index this row is about to get: 0 for the first, 1 for
        // the second. Recording it after the append would point at the next package.
        if (!linea.isEmpty())
            d.PackingPorArticulo[TextoSalidaEDI(linea, QStringLiteral("CodigoArticulo"))] << int(d.LineasPacking.size());
        // An empty line is appended as well, since leaving it out would shift all later rows
        // against Packing.
        d.LineasPacking << linea;
    }
    // Filled before the caller asks for the data of each article through ArticuloSalida.
    d.Datos.Articulos = ArticulosDeLineasSalida(d.LineasPacking);
}

// Turns packing rows into one entry per article and one per container type. Each row with a
// delivery-note line counts as one package of its article.
void TMDOdette::ReunirListaEmpaque(TDespachoEDI& d)
{
    d.Packing = FilasSalidaEDI(Conexion(),
                                         QStringLiteral("SELECT * FROM LPACKING WHERE NumeroAlbaran = ? ORDER BY Linea"),
                                         {d.NumeroAlbaran});
    LineasListaEmpaque(d);
    const int cliente = int(NumeroSalidaEDI(d.Datos.Documento, QStringLiteral("CodigoCliente")));
    int ultimoContenedor = 0;
    for (qsizetype i = 0; i < d.Packing.size(); ++i) {
        const TFilaSalidaEDI& fila = d.Packing[i];
        const TFilaSalidaEDI& linea = d.LineasPacking[i];
        if (!linea.isEmpty()) {
            const QString articulo = TextoSalidaEDI(linea, QStringLiteral("CodigoArticulo"));
            // Must be asked before the next line, because the index operator creates the entry and
            // the article would no longer look new.
            const bool nuevo = !d.T->Temporal.contains(articulo);
            TArticuloDespachoEDI& a = d.T->Temporal[articulo];
            // Drops the decimals, so 12.7 counts as 12, both in the quantity of the row and in the
            // total.
            const qint64 cantidad = qint64(std::trunc(NumeroSalidaEDI(fila, QStringLiteral("Cantidad"))));
            a.CodigoArticulo = articulo;
            a.DescripcionArticulo = TextoSalidaEDI(linea, QStringLiteral("Descripcion"));
            // Plain assignments leave the values of the last row, while the package count and the
            // total build up. Rows of 100, 100 and 50 end with Cantidad 50, NumeroEnvases 3 and
            // CantidadTotal 250.
            a.Cantidad = cantidad;
            a.NumeroEnvases = nuevo ? 1 : a.NumeroEnvases + 1;
            a.CantidadTotal = nuevo ? double(cantidad) : a.CantidadTotal + double(cantidad);
            a.CodigoEnvase = TextoSalidaEDI(fila, QStringLiteral("CodigoEnvase"));
            // Description and type of the package come from ENVASE by code; like the code itself,
            // they are those of the last row.
            const TFilaSalidaEDI envase = FilaSalida(
                d.Datos, QStringLiteral("SELECT Descripcion, TipoEnvase FROM ENVASE WHERE Codigo = ?"), {a.CodigoEnvase});
            a.DescripcionEnvase = TextoSalidaEDI(envase, QStringLiteral("Descripcion"));
            a.TipoEnvase = TextoSalidaEDI(envase, QStringLiteral("TipoEnvase"));
            // The customer's specification of the article is the same for each of its packages.
            const QVariantList especificacion =
                nuevo ? EspecificacionSalida(d.Datos, cliente, articulo, QStringLiteral("CodigoAlternativo;CantidadPorEnvase"))
                      : QVariantList();
            // On later rows the list is empty, so the values found with the first row are kept.
            if (!especificacion.isEmpty()) {
                a.CodigoAlternativo = especificacion.value(0).toString().trimmed();
                a.CantidadPorEnvase = especificacion.value(1).toDouble();
            }
            const TFilaSalidaEDI articuloFila = ArticuloSalida(d.Datos, articulo);
            a.UnidadMedida = TextoSalidaEDI(articuloFila, QStringLiteral("UnidadMedida"));
            // An article without a unit is sent as pieces, so the field does not go out empty.
            if (a.UnidadMedida.isEmpty())
                a.UnidadMedida = QStringLiteral("PCE");
            a.Version = TextoSalidaEDI(articuloFila, QStringLiteral("Version"));
            a.CodigoEAN = TextoSalidaEDI(articuloFila, QStringLiteral("CodigoEAN"));
            DatosPedidoDespacho(d, a, linea);
            // The note and line of the last row are kept; the fields DesdeNumeroEnvase and
            // HastaNumeroEnvase search the packing list with them.
            a.NumeroAlbaran = int(NumeroSalidaEDI(fila, QStringLiteral("NumeroAlbaran")));
            a.LineaAlbaran = int(NumeroSalidaEDI(fila, QStringLiteral("LineaAlbaran")));
        }
        const QString tipo = TextoSalidaEDI(fila, QStringLiteral("CodigoEnvaseContenedor"));
        // A loose package leaves ultimoContenedor as it was, so one lying between two rows of the
        // same container does not make that container count twice.
        if (tipo.isEmpty())
            continue;
        // A type enters with a count of zero; the containers themselves are counted below.
        if (!d.T->TemporalContenedores.contains(tipo)) {
            const TFilaSalidaEDI envase = FilaSalida(
                d.Datos, QStringLiteral("SELECT Descripcion, TipoEnvase FROM ENVASE WHERE Codigo = ?"), {tipo});
            d.T->TemporalContenedores.insert(tipo, {tipo, TextoSalidaEDI(envase, QStringLiteral("TipoEnvase")),
                                                    TextoSalidaEDI(envase, QStringLiteral("Descripcion")), 0});
        }
        // A container counts when its number differs from that of the row before it with a
        // container type. Numbers 1, 1, 2, 2 give two. This relies on the rows of one container
        // following each other in the order of Linea. Number 0 is not counted.
        const int contenedor = int(NumeroSalidaEDI(fila, QStringLiteral("NumeroEnvaseContenedor")));
        if (contenedor > 0 && contenedor != ultimoContenedor)
            ++d.T->TemporalContenedores[tipo].NumeroContenedores;
        ultimoContenedor = contenedor;
    }
}

// Writes each article with a header, one line per package and a footer, and only then the
// container types, without tying packages to containers.
void TMDOdette::EscribirPlano(TDespachoEDI& d)
{
    for (auto a = d.T->Temporal.cbegin(); a != d.T->Temporal.cend(); ++a) {
        d.Articulo = &a.value();
        d.Seccion(QStringLiteral("[LINEAS_CABECERA]"));
        // The stored positions give the label from the packing row and the lot from the
        // delivery-note line at the same index.
        for (int i : d.PackingPorArticulo.value(a.key()))
            d.Seccion(QStringLiteral("[LINEAS_LINEAS]"), TextoSalidaEDI(d.Packing[i], QStringLiteral("NumeroEtiquetaEnvase")),
                      TextoSalidaEDI(d.LineasPacking[i], QStringLiteral("NumeroLote")));
        d.Seccion(QStringLiteral("[LINEAS_PIE]"));
        // The number rises after the footer, so all sections of an article see the same position:
        // 1 for the first and 2 for the second.
        ++d.NumeroPosicion;
    }
    // Cleared so that a container section cannot print data of the last article.
    d.Articulo = nullptr;
    for (auto c = d.T->TemporalContenedores.cbegin(); c != d.T->TemporalContenedores.cend(); ++c) {
        ++d.NumeroPosicion;
        d.Contenedor = &c.value();
        d.Seccion(QStringLiteral("[LINEAS_CONTENEDOR]"));
    }
    // Cleared so that the message footer does not see the last container.
    d.Contenedor = nullptr;
}

// Writes, for each article, the containers that hold it, each followed by the packages of that
// article. The level fields set on the way let the template number the groups and name their
// parents.
void TMDOdette::EscribirJerarquico(TDespachoEDI& d)
{
    // Both statements below share this join. It already holds one marker, so the delivery-note
    // number must come first among the bound values of each.
    const QString union_ = QStringLiteral(" FROM LPACKING LP JOIN LALBARAN LA ON LP.NumeroAlbaran = LA.NumeroAlbaran "
                                          "AND LP.LineaAlbaran = LA.Linea WHERE LP.NumeroAlbaran = ? ");
    for (auto a = d.T->Temporal.cbegin(); a != d.T->Temporal.cend(); ++a) {
        d.Articulo = &a.value();
        // DISTINCT gives each container once per article. A container with two articles is
        // therefore written twice, once under each of them.
        const QList<TFilaSalidaEDI> contenedores = FilasSalidaEDI(
            Conexion(),
            QStringLiteral("SELECT DISTINCT LP.NumeroEnvaseContenedor") + union_ +
                QStringLiteral("AND LA.CodigoArticulo = ? ORDER BY LP.NumeroEnvaseContenedor"),
            {d.NumeroAlbaran, a.key()});
        for (const TFilaSalidaEDI& c : contenedores) {
            // A missing container number is read as 0, and its packages are then sought under that
            // number.
            const int numero = int(c.isEmpty() ? 0 : c.Primero().toDouble());
            // Each container takes two levels, its own and that of its packages. Where no HL line
            // adds more, the first container is 1 with packages 2 under 1, and the second is 3
            // with packages 4 under 3.
            d.NivelJerarquicoContenedor = ++d.NivelJerarquico;
            d.TipoJerarquia = 3;
            d.ClaseEnvase = QStringLiteral("M");
            // Rows of one container are ordered by Linea, which puts the label of its first
            // packing row in front.
            const QString etiqueta = TextoSalida(
                d.Datos,
                QStringLiteral("SELECT NumeroEtiquetaContenedor FROM LPACKING WHERE NumeroAlbaran = ? AND "
                               "NumeroEnvaseContenedor = ? ORDER BY Linea"),
                {d.NumeroAlbaran, numero});
            d.Seccion(QStringLiteral("[LINEAS_CONTENEDOR]"), etiqueta);
            // Restricted to container and article together, so packages of another article in the
            // same container are left for that article's turn.
            const QList<TFilaSalidaEDI> paquetes = FilasSalidaEDI(
                Conexion(),
                QStringLiteral("SELECT LP.*, LA.NumeroLote AS LoteLinea") + union_ +
                    QStringLiteral("AND LP.NumeroEnvaseContenedor = ? AND LA.CodigoArticulo = ? ORDER BY LP.NumeroEnvase, "
                                   "LP.Linea"),
                {d.NumeroAlbaran, numero, a.key()});
            // The package level is opened after the container section has been written, because
            // that section must still see the container's own level.
            ++d.NivelJerarquico;
            d.NivelJerarquicoPadre = d.NivelJerarquicoContenedor;
            d.TipoJerarquia = 1;
            d.ClaseEnvase = QStringLiteral("S");
            // The quantity is worked out and not summed: 4 packages of 25 give 100. It uses the
            // customer's quantity per package, so the packed quantities do not enter into it.
            d.NumeroEnvasesContenedor = int(paquetes.size());
            d.CantidadPorContenedor = d.NumeroEnvasesContenedor * a->CantidadPorEnvase;
            d.Seccion(QStringLiteral("[LINEAS_CABECERA]"));
            // The lot comes from the joined delivery-note line under the name LoteLinea, and the
            // label from the packing row.
            for (const TFilaSalidaEDI& p : paquetes)
                d.Seccion(QStringLiteral("[LINEAS_LINEAS]"), TextoSalidaEDI(p, QStringLiteral("NumeroEtiquetaEnvase")),
                          TextoSalidaEDI(p, QStringLiteral("LoteLinea")));
            d.Seccion(QStringLiteral("[LINEAS_PIE]"));
        }
    }
    // As in the flat layout, the pointer must not reach the message footer.
    d.Articulo = nullptr;
}

// The source of articles when no packing list is used. It gathers no containers and no package
// types, so the fields for these stay at their defaults.
void TMDOdette::ReunirLineasAlbaran(TDespachoEDI& d)
{
    const QList<TFilaSalidaEDI> lineas = FilasSalidaEDI(
        Conexion(), QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? ORDER BY Linea"), {d.NumeroAlbaran});
    const int cliente = int(NumeroSalidaEDI(d.Datos.Documento, QStringLiteral("CodigoCliente")));
    // Set before the loop, in which ArticuloSalida is asked for each article.
    d.Datos.Articulos = ArticulosDeLineasSalida(lineas);
    for (const TFilaSalidaEDI& linea : lineas) {
        const QString articulo = TextoSalidaEDI(linea, QStringLiteral("CodigoArticulo"));
        if (articulo.isEmpty())
            continue; // a text line ships nothing
        // Asked before the index operator adds the entry, as in ReunirListaEmpaque.
        const bool nuevo = !d.T->Temporal.contains(articulo);
        TArticuloDespachoEDI& a = d.T->Temporal[articulo];
        a.CodigoArticulo = articulo;
        a.DescripcionArticulo = TextoSalidaEDI(linea, QStringLiteral("Descripcion"));
        // Holds the last line's quantity without decimals, whereas CantidadTotal adds up the full
        // values. Lines of 10.5 and 4.5 end with Cantidad 4 and CantidadTotal 15.
        a.Cantidad = qint64(std::trunc(NumeroSalidaEDI(linea, QStringLiteral("Cantidad"))));
        // Packages are taken from the number stated on each line, since no packing rows exist to
        // be counted.
        a.NumeroEnvases += qint64(std::trunc(NumeroSalidaEDI(linea, QStringLiteral("NumeroBultos"))));
        a.CantidadTotal += NumeroSalidaEDI(linea, QStringLiteral("Cantidad"));
        // Asks the customer's specification for the alternative code alone. The quantity per
        // package comes from the article below, unlike in the packing list, where the
        // specification gives it.
        const QVariantList especificacion =
            nuevo ? EspecificacionSalida(d.Datos, cliente, articulo, QStringLiteral("CodigoAlternativo")) : QVariantList();
        if (!especificacion.isEmpty())
            a.CodigoAlternativo = especificacion.value(0).toString().trimmed();
        const TFilaSalidaEDI fila = ArticuloSalida(d.Datos, articulo);
        a.UnidadMedida = TextoSalidaEDI(fila, QStringLiteral("UnidadMedida"));
        if (a.UnidadMedida.isEmpty())
            a.UnidadMedida = QStringLiteral("PCE");
        a.Version = TextoSalidaEDI(fila, QStringLiteral("Version"));
        a.CantidadPorEnvase = NumeroSalidaEDI(fila, QStringLiteral("CantidadPorEnvase"));
        a.CodigoEAN = TextoSalidaEDI(fila, QStringLiteral("CodigoEAN"));
        DatosPedidoDespacho(d, a, linea);
        a.NumeroAlbaran = d.NumeroAlbaran;
        // The last line of the article stands, as do its description and order data.
        a.LineaAlbaran = int(NumeroSalidaEDI(linea, QStringLiteral("Linea")));
    }
}

// Prepares the state of one run, connects the template to it and hands the writing to
// EscribirMensajeSalida, which also receives the path and the document number. The caller's
// temporaries are filled during the run and can be read by the caller afterwards.
QString TMDOdette::GenerarAlbaranEDI(int NumeroAlbaran, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                     const QString& TipoMensaje, const QString& Matricula, const QString& HoraLlegada,
                                     const QString& FechaLlegada, bool ConListaEmpaque, bool IncluirCRLF,
                                     TTemporalesDespachoEDI& Temporales)
{
    // The functions below capture this object and the template by reference. They are used inside
    // this call, while both still exist.
    TDespachoEDI d;
    // The clock is read once, so all date fields that use it agree even if the writing crosses
    // midnight.
    d.Datos.Ahora = RelojEDI();
    d.T = &Temporales;
    d.TipoMensaje = TipoMensaje;
    d.Vda = TipoMensaje == QLatin1String("VDA");
    d.Matricula = Matricula;
    d.HoraLlegada = HoraLlegada;
    d.FechaLlegada = FechaLlegada;
    d.NumeroAlbaran = NumeroAlbaran;
    TOpcionesPlantillaEDI opciones = TOpcionesPlantillaEDI::Despacho(TipoMensaje);
    // The rule has to be set before the template is built, because the options are passed to its
    // constructor.
    opciones.ReglaLinea = [&d](const QString& Linea) { ReglaDespacho(d, Linea); };
    // The template asks this function for the value of each field it meets, by name and format.
    TPlantillaSalidaEDI plantilla(opciones, [&](const QString& Nombre, const QString& Formato) {
        return ValorCampoAlbaranEDI(Nombre, Formato, d);
    });
    // Set after construction, since template and run refer to each other; Seccion and the segment
    // count need this pointer.
    d.Plantilla = &plantilla;
    return EscribirMensajeSalida(
        plantilla, d.Datos,
        [&] {
            // The outer join keeps a delivery note that has no carrier; the carrier's name is then
            // empty.
            d.Datos.Documento = FilaSalidaEDI(
                Conexion(),
                QStringLiteral("SELECT A.*, T.Nombre AS NombreTransportista FROM ALBARAN A LEFT OUTER JOIN TRANSPRT T "
                               "ON A.CodigoTransporte = T.Codigo WHERE A.NumeroAlbaran = ?"),
                {NumeroAlbaran});
            // Stops before any section has been processed, so nothing is composed for a note that
            // does not exist.
            if (d.Datos.Documento.isEmpty())
                throw std::runtime_error("No se ha encontrado el albarán");
            d.Datos.Cliente = FilaSalidaEDI(Conexion(), QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"),
                                                 {int(NumeroSalidaEDI(d.Datos.Documento, QStringLiteral("CodigoCliente")))});
            // The sections must be split before [SISTEMA] is read and before any section is
            // processed.
            plantilla.SepararSeccionesPlantilla(InstruccionesCfgEDI(CodigoCfgEDI));
            // The layout is this template's: a template without settings writes flat.
            Metodo.clear();
            // The last line of the section is the one that counts. Metodo is a member and outlives
            // the run, hence the clearing just before.
            for (const QString& l : plantilla.Seccion(QStringLiteral("[SISTEMA]")))
                Metodo = l;
            // The count starts right before the header, so it covers the sections from [CABECERA]
            // on.
            plantilla.NumeroSegmentos = 0;
            plantilla.ProcesarSeccionPlantilla(QStringLiteral("[CABECERA]"));
            // Set after the header, in which the position is still 0; the first article gets 1.
            d.NumeroPosicion = 1;
            if (!ConListaEmpaque) {
                ReunirLineasAlbaran(d);
                for (auto a = Temporales.Temporal.cbegin(); a != Temporales.Temporal.cend(); ++a) {
                    d.Articulo = &a.value();
                    // Without a packing list there is one [LINEAS_LINEAS] per article, with
                    // neither label nor lot.
                    for (const char* s : {"[LINEAS_CABECERA]", "[LINEAS_LINEAS]", "[LINEAS_PIE]"})
                        d.Seccion(QString::fromLatin1(s));
                    ++d.NumeroPosicion;
                }
                d.Articulo = nullptr;
            } else {
                ReunirListaEmpaque(d);
                // The hierarchical layout is built around containers, so a packing list without
                // any is written flat even if the template asks for the other.
                if (Metodo == QLatin1String("Jerarquico") && !Temporales.TemporalContenedores.isEmpty())
                    EscribirJerarquico(d);
                else
                    EscribirPlano(d);
            }
            // Comes last because a footer may print segment and record counts, which are complete
            // only now.
            plantilla.ProcesarSeccionPlantilla(QStringLiteral("[PIE]"));
        },
        PathArchivo, IncluirCRLF, QStringLiteral("Albaran"), NumeroAlbaran);
}

// Answers one field of the template. The names are tested in turn and the first match returns, so
// the order of the tests is part of the behaviour. The format comes from the template, and its
// meaning depends on the field: number mask, date mask or printf pattern.
QString TMDOdette::ValorCampoAlbaranEDI(const QString& NombreCampo, const QString& Plantilla, TDespachoEDI& d)
{
    const QString& n = NombreCampo;
    const QString& p = Plantilla;
    const auto numero = [&](double v) { return FieldText::FormatFloat(p, v); };
    // Turns a decimal comma into a point, "12,5" into "12.5". A comma used to separate thousands
    // in the mask would be turned as well.
    const auto punto = [&](double v) { return numero(v).replace(QLatin1Char(','), QLatin1Char('.')); };
    // VDA records carry quantities in thousandths here: 12.5 becomes 12500. Other messages get the
    // value as it is.
    const auto mil = [&](double v) { return d.Vda ? v * 1000 : v; };
    // Texts go through the pattern only in VDA records (fixed widths); elsewhere as they are.
    const auto texto = [&](const QString& v) { return d.Vda ? FormatearPatronPrintf(p, v) : v; };
    // Whole numbers follow the mask in VDA records and are plain digits elsewhere.
    const auto entero = [&](qint64 v) { return d.Vda ? numero(double(v)) : QString::number(v); };

    // What the interpreter answers itself: the run's counters and hierarchy.
    if (n == QLatin1String("Matricula"))
        return FormatearPatronPrintf(p, d.Matricula);
    // The count is read when the field is asked for, so its value depends on where the field
    // stands in the template.
    if (n == QLatin1String("NumeroSegmentos"))
        return QString::number(d.Plantilla->NumeroSegmentos);
    // The name is 15 letters plus three digits, which puts the last digit at index 17.
    // NumeroSegmentos713 therefore reads counter 3.
    if (n.size() == 18 && n.startsWith(QLatin1String("NumeroSegmentos71")) && n[17] >= QLatin1Char('1') &&
        n[17] <= QLatin1Char('9'))
        return numero(d.Registros7[n[17].digitValue()]);
    using TContador = double (*)(const TDespachoEDI&);
    // The table is built once for all runs. Its functions capture nothing and receive the run as
    // an argument, so no state of an earlier message can stay in it.
    static const QHash<QString, TContador> contadores = {
        {QStringLiteral("NivelJerarquico"), [](const TDespachoEDI& r) { return double(r.NivelJerarquico); }},
        {QStringLiteral("NivelJerarquicoPadre"), [](const TDespachoEDI& r) { return double(r.NivelJerarquicoPadre); }},
        {QStringLiteral("NivelJerarquicoContenedor"),
         [](const TDespachoEDI& r) { return double(r.NivelJerarquicoContenedor); }},
        {QStringLiteral("TipoJerarquia"), [](const TDespachoEDI& r) { return double(r.TipoJerarquia); }},
        {QStringLiteral("NumeroEnvasesContenedor"), [](const TDespachoEDI& r) { return double(r.NumeroEnvasesContenedor); }},
        {QStringLiteral("CantidadPorContenedor"), [](const TDespachoEDI& r) { return r.CantidadPorContenedor; }}};
    if (const auto contador = contadores.constFind(n); contador != contadores.constEnd())
        return numero((*contador)(d));
    if (n == QLatin1String("ClaseEnvase"))
        return d.ClaseEnvase;
    // A field without a name still goes through the pattern, so a fixed width is filled with an
    // empty text.
    if (n.isEmpty())
        return FormatearPatronPrintf(p, QString());

    const TFilaSalidaEDI& alb = d.Datos.Documento;
    const TFilaSalidaEDI& cli = d.Datos.Cliente;
    const TArticuloDespachoEDI& a = d.Articulo ? *d.Articulo : kSinArticulo;
    const TContenedorDespachoEDI& c = d.Contenedor ? *d.Contenedor : kSinContenedor;

    if (n == QLatin1String("BuzonEmisor"))
        return texto(Parametro(QStringLiteral("NumeroBuzonPVA")));
    // The receiver's mailbox is kept in the customer's EDI settings, the sender's in the module's
    // parameters.
    if (n == QLatin1String("BuzonReceptor"))
        return texto(ValorClave(QStringLiteral("NumeroBuzonPVA"), TextoSalidaEDI(cli, QStringLiteral("CadenaConexionEDI"))));
    // Both message numbers are written as zero in the given format.
    if (n == QLatin1String("NumeroMensaje") || n == QLatin1String("NumeroUltimoMensaje"))
        return numero(0);
    if (n == QLatin1String("FechaMensaje"))
        return FormatearMascaraFechaHora(p, d.Datos.Ahora);
    // Date and hour are two separate columns of the delivery note, and the name of the field
    // chooses between them.
    if (n == QLatin1String("FechaAlbaran") || n == QLatin1String("HoraAlbaran"))
        return FechaMascaraEDI(FechaDeValorEDI(alb.Valor(n == QLatin1String("FechaAlbaran") ? QStringLiteral("Fecha")
                                                                                                 : QStringLiteral("Hora"))),
                            p);
    if (n == QLatin1String("NumeroAlbaran")) {
        const qint64 v = qint64(NumeroSalidaEDI(alb, QStringLiteral("NumeroAlbaran")));
        // Three cases: without a format plain digits, in VDA the number mask, and otherwise a
        // printf pattern applied to the integer.
        return p.isEmpty() ? QString::number(v) : d.Vda ? numero(double(v)) : FormatearPatronPrintf(p, QVariant(v));
    }
    if (n == QLatin1String("FechaLlegada")) {
        // Day comes before month: "5/3/2024" is 5 March. An empty or unreadable date raises an
        // error and is not skipped, so a template with this field needs the date given.
        const QDate f = QDate::fromString(d.FechaLlegada.trimmed(), QStringLiteral("d/M/yyyy"));
        if (!f.isValid())
            throw EErrorMascara(QStringLiteral("'%1' is not a valid date").arg(d.FechaLlegada).toStdString());
        return FormatearMascaraFechaHora(p, f.startOfDay());
    }
    if (n == QLatin1String("HoraLlegada")) {
        // Seconds are optional: "8:30:00" is tried first and "8:30" second. If neither fits, an
        // error is raised as for the date.
        QTime h = QTime::fromString(d.HoraLlegada.trimmed(), QStringLiteral("H:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(d.HoraLlegada.trimmed(), QStringLiteral("H:mm"));
        if (!h.isValid())
            throw EErrorMascara(QStringLiteral("'%1' is not a valid time").arg(d.HoraLlegada).toStdString());
        // The mask function needs a date with the time. This one is just a carrier and shows only
        // if the mask asks for date parts.
        return FormatearMascaraFechaHora(p, QDateTime(QDate(1899, 12, 30), h));
    }
    if (n == QLatin1String("PesoBrutoAlbaran"))
        return punto(NumeroSalidaEDI(alb, QStringLiteral("PesoBruto")));
    if (n == QLatin1String("PesoNetoAlbaran"))
        return punto(NumeroSalidaEDI(alb, QStringLiteral("PesoNeto")));
    if (n == QLatin1String("NumeroBultosAlbaran"))
        return numero(NumeroSalidaEDI(alb, QStringLiteral("NumeroBultos")));
    if (n == QLatin1String("NombreEmisor"))
        return texto(Parametro(QStringLiteral("DireccionRemitente")));
    if (n == QLatin1String("CodigoCliente"))
        return numero(NumeroSalidaEDI(alb, QStringLiteral("CodigoCliente")));
    // A code made of digits is formatted as a number, so "00123" reaches the pattern as 123. One
    // with letters is returned unchanged.
    if (n == QLatin1String("CodigoProveedor")) {
        const QString codigo = TextoSalidaEDI(cli, QStringLiteral("CodigoProveedor"));
        bool esEntero = false;
        const qint64 v = codigo.toLongLong(&esEntero);
        return esEntero ? FormatearPatronPrintf(p, QVariant(v)) : codigo;
    }
    // The customer's name stands in when the legal name is empty.
    if (n == QLatin1String("RazonSocialCliente")) {
        const QString r = TextoSalidaEDI(cli, QStringLiteral("RazonSocial"));
        return texto(r.isEmpty() ? TextoSalidaEDI(cli, QStringLiteral("Nombre")) : r);
    }
    // Maps field names to columns of the customer row; a new plain customer field needs just an
    // entry here.
    static const QHash<QString, QString> deCliente = {
        {QStringLiteral("NombreCliente"), QStringLiteral("Nombre")},
        {QStringLiteral("DireccionCliente"), QStringLiteral("Direccion")},
        {QStringLiteral("CodigoPostalCliente"), QStringLiteral("CodigoPostal")},
        {QStringLiteral("PoblacionCliente"), QStringLiteral("Poblacion")},
        {QStringLiteral("ProvinciaCliente"), QStringLiteral("Provincia")},
        {QStringLiteral("PaisCliente"), QStringLiteral("Pais")},
        {QStringLiteral("CodigoPaisCliente"), QStringLiteral("CodigoPais")}};
    if (deCliente.contains(n))
        return texto(TextoSalidaEDI(cli, deCliente.value(n)));
    // Two field names lead to the same column, so templates may use either. The carrier's name
    // comes from the join made when the note was read.
    static const QHash<QString, QString> deAlbaran = {
        {QStringLiteral("NombreClienteEnvio"), QStringLiteral("Nombre")},
        {QStringLiteral("NombreEnvio"), QStringLiteral("Nombre")},
        {QStringLiteral("CodigoDireccionEnvio"), QStringLiteral("CodigoDireccionEnvio")},
        {QStringLiteral("NombreTransportista"), QStringLiteral("NombreTransportista")}};
    if (deAlbaran.contains(n))
        return texto(TextoSalidaEDI(alb, deAlbaran.value(n)));
    if (n == QLatin1String("RazonSocialEnvio")) {
        const QString r = TextoSalidaEDI(alb, QStringLiteral("RazonSocial"));
        return r.isEmpty() ? TextoSalidaEDI(alb, QStringLiteral("Nombre")) : r;
    }
    // Dropping the five letters of "Envio" gives the column: CodigoPostalEnvio reads CodigoPostal.
    if (n == QLatin1String("CodigoPostalEnvio") || n == QLatin1String("CodigoPaisEnvio"))
        return TextoSalidaEDI(alb, n.chopped(5));
    // The same naming rule, with the text cut to 35 characters.
    if (n == QLatin1String("DireccionEnvio") || n == QLatin1String("PoblacionEnvio") ||
        n == QLatin1String("ProvinciaEnvio") || n == QLatin1String("PaisEnvio"))
        return TextoSalidaEDI(alb, n.chopped(5)).left(35);
    if (n == QLatin1String("NombreProveedor") || n == QLatin1String("RazonSocialProveedor"))
        return TextoSalidaEDI(d.Datos.Empresa, QStringLiteral("RazonSocial")).left(35);
    // Here nine letters are dropped, those of "Proveedor": CIFProveedor reads CIF from the
    // company's row.
    if (n == QLatin1String("CIFProveedor") || n == QLatin1String("CodigoPostalProveedor") ||
        n == QLatin1String("TelefonoProveedor"))
        return TextoSalidaEDI(d.Datos.Empresa, n.chopped(9));
    if (n == QLatin1String("DireccionProveedor") || n == QLatin1String("PoblacionProveedor") ||
        n == QLatin1String("ProvinciaProveedor"))
        return TextoSalidaEDI(d.Datos.Empresa, n.chopped(9)).left(35);
    if (n == QLatin1String("NumeroPosicion"))
        return entero(d.NumeroPosicion);
    // Same count as NumeroEnvases further down, but in VDA records this one takes a number mask
    // and that one a printf pattern.
    if (n == QLatin1String("NumeroEnvasesPosicion"))
        return entero(a.NumeroEnvases);
    if (n == QLatin1String("TipoEnvase"))
        return texto(a.TipoEnvase);
    if (n == QLatin1String("DescripcionEnvase"))
        return texto(a.DescripcionEnvase);
    if (n == QLatin1String("CodigoEnvase"))
        return texto(a.CodigoEnvase);
    if (n == QLatin1String("UnidadMedida"))
        return texto(a.UnidadMedida);
    if (n == QLatin1String("CantidadPorEnvase"))
        return numero(mil(a.CantidadPorEnvase));
    if (n == QLatin1String("LineaAlbaran"))
        return entero(a.LineaAlbaran);
    // Filled only while Seccion runs a section that was given a label; elsewhere the field is
    // empty.
    if (n == QLatin1String("NumeroEtiqueta"))
        return texto(d.Etiqueta);
    if (n == QLatin1String("NumeroLote"))
        return texto(d.Lote);
    // These fields pass through LimpiarTextoEDI, because their free text could hold characters
    // that separate elements. The table stores pointers to members, so it does not depend on a
    // particular article.
    static const QHash<QString, QString TArticuloDespachoEDI::*> limpios = {
        {QStringLiteral("CodigoArticulo"), &TArticuloDespachoEDI::CodigoArticulo},
        {QStringLiteral("CodigoAlternativo"), &TArticuloDespachoEDI::CodigoAlternativo},
        {QStringLiteral("CodigoEAN"), &TArticuloDespachoEDI::CodigoEAN},
        {QStringLiteral("DescripcionArticulo"), &TArticuloDespachoEDI::DescripcionArticulo},
        {QStringLiteral("Version"), &TArticuloDespachoEDI::Version},
        {QStringLiteral("SuPedido"), &TArticuloDespachoEDI::SuPedido}};
    // The first star reads the table entry, which is a pointer to a member; the second, with the
    // dot, applies it to the current article.
    if (const auto limpio = limpios.constFind(n); limpio != limpios.constEnd())
        return texto(LimpiarTextoEDI(a.**limpio));
    // The last quantity gathered for the article, not its sum; CantidadTotalArticulo below gives
    // the sum.
    if (n == QLatin1String("Cantidad"))
        return punto(mil(double(a.Cantidad)));
    if (n == QLatin1String("NumeroEnvases"))
        return texto(QString::number(a.NumeroEnvases));
    if (n == QLatin1String("PesoNetoArticulo"))
        return punto(a.PesoNetoArticulo);
    if (n == QLatin1String("CantidadTotalArticulo"))
        return punto(mil(a.CantidadTotal));
    if (n == QLatin1String("RegistroPedido"))
        return numero(a.RegistroPedido);
    if (n == QLatin1String("LineaRegistroPedido"))
        return numero(a.LineaRegistroPedido);
    if (n == QLatin1String("FechaRegistroPedido"))
        return FechaMascaraEDI(a.FechaRegistroPedido, p);
    // This is the run's own moment when no customer message was found for the order line.
    if (n == QLatin1String("FechaMensajePedido"))
        return FechaMascaraEDI(a.FechaMensajePedido, p);
    if (n == QLatin1String("NumeroMensajeDELFOR"))
        return a.NumeroMensaje;
    // Gives the lowest or highest package number of one delivery-note line. That line is the last
    // one gathered for the article, so packages of its other lines are not included.
    if (n == QLatin1String("DesdeNumeroEnvase") || n == QLatin1String("HastaNumeroEnvase")) {
        const QString funcion = n.startsWith(QLatin1String("Desde")) ? QStringLiteral("MIN") : QStringLiteral("MAX");
        return texto(TextoSalida(d.Datos,
                                 QStringLiteral("SELECT ") + funcion +
                                     QStringLiteral("(NumeroEnvase) FROM LPACKING WHERE NumeroAlbaran = ? AND "
                                                    "LineaAlbaran = ?"),
                                 {a.NumeroAlbaran, a.LineaAlbaran}));
    }
    // The container fields have values while EscribirPlano goes through the container types; in
    // the hierarchical layout the pointer stays null and they answer with defaults.
    if (n == QLatin1String("NumeroContenedoresPosicion"))
        return entero(c.NumeroContenedores);
    if (n == QLatin1String("TipoContenedor"))
        return texto(c.TipoContenedor);
    if (n == QLatin1String("DescripcionContenedor"))
        return texto(c.DescripcionContenedor);
    if (n == QLatin1String("CodigoContenedor"))
        return texto(c.CodigoContenedor);
    // An unknown name is returned as it stands, so a misspelt field shows up by name in the
    // written message.
    return n;
}
