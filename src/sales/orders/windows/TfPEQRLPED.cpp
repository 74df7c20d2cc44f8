/*
 * Builds and runs the printed list of customer order lines, grouped and titled by one of six
 * classifications. Preparar reads the lines, turns them into an in-memory dataset and lays out the
 * bands; Ejecutar then runs the report over that dataset, so Preparar has to succeed first. Two
 * tables drive the layout, one with the texts of each classification and one with the columns.
 * Bands and dataset meet only through field names, so a name changed in one place must be changed
 * in the other. Rows keep the order in which they were read, as nothing here sorts them.
 */
#include "sales/orders/windows/TfPEQRLPED.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/DatosConsulta.h"
#include "sales/orders/windows/LecturaListado.h"

namespace
{
const QString kMascaraListadoPedidos = QStringLiteral("#,###.##");

// What a classification prints: its title, the labels of its first-level group (none when it
// has none) and of its second-level group, and the titles of its three own columns.
struct TClasificacionListadoPedidos
{
    // Compared whole and with case against the classification in the parameters. The same names
    // are tested again when the texts of a line are built, so a new or renamed entry needs its
    // branch there too.
    const char* Nombre;
    // The printed texts hold accented letters and are read with fromUtf8; Nombre is plain ASCII
    // and can be compared as Latin-1.
    const char* Titulo;
    const char* Grupo1;
    const char* Pie1;
    const char* Grupo2;
    const char* Pie2;
    const char* Columnas[3];
};
// The position of the second entry matters, because it is the fallback for a name that is not
// found. A null Grupo1 means that the report gets no first-level band at all.
const TClasificacionListadoPedidos kClasificacionesListadoPedidos[] = {
    {"PorRegistro", "Listado de Pedidos de Cliente por Registro", nullptr, nullptr, "Núm.Registro:",
     "Total Registro :", {"F.Entrega", "Artículo", "N.Oferta"}},
    {"PorCliente", "Listado de Pedidos por Cliente", "CLIENTE:", "Total Cliente :", "Núm.Registro:",
     "Total Registro :", {"F.Entrega", "Artículo", "N.Oferta"}},
    {"PorAgente", "Listado de Pedidos de Cliente por Agente", "AGENTE:", "Total Agente :", "Núm.Registro:",
     "Total Registro :", {"F.Entrega", "Artículo", "N.Oferta"}},
    {"PorResponsableCuenta", "Listado de Pedidos de Cliente por Responsable de Cuenta", "RESP.:",
     "Total Responsable :", "Núm.Registro:", "Total Registro :", {"F.Entrega", "Artículo", "N.Oferta"}},
    {"PorArticulo", "Listado de Pedidos de Cliente por Artículo", nullptr, nullptr, "Artículo:", "Total Artículo :",
     {"N.Registro/Lín", "Datos Pedido", "Cliente"}},
    {"PorFechaEntrega", "Listado de Pedidos de Cliente por F.Entrega", nullptr, nullptr, "Fecha Entrega:",
     "Total Fecha :", {"N.Registro/Lín", "Artículo", "Cliente"}},
};

// Any other classification lists by customer.
const TClasificacionListadoPedidos& ClasificacionListadoPedidos(const QString& Nombre)
{
    for (const auto& c : kClasificacionesListadoPedidos)
        if (Nombre == QLatin1String(c.Nombre))
            return c;
    return kClasificacionesListadoPedidos[1];
}

// An invalid date gives an empty text, so a line without a delivery date prints a blank.
QString TextoFechaListadoPedidos(const QDateTime& Fecha) { return Fecha.isValid() ? rutinas::FechaHoraATexto(Fecha) : QString(); }

// The column layout (mm from the left margin), in the order of the dataset's printed columns.
struct TColumnaListadoPedidos
{
    // The name must be one of the columns created in CargarDatos.
    const char* Campo;
    const char* Titulo; // empty: the classification's own title
    double X, Ancho;
    bool Numero;
    // Totals read a separate field and not the printed one, so a line can show its figures without
    // counting in the sums. Null means no total under the column.
    const char* Suma; // the field totalled under it
};
// Each column starts 1 mm after the previous one ends: the first covers 0 to 21 and the second
// starts at 22, and so on to 265 + 12 = 277 mm. Widening one means moving all those after it. The
// three empty titles must stay in the order Campo1, Campo2, Campo3, since they are filled by turn
// from the classification's own titles.
const TColumnaListadoPedidos kColumnasListadoPedidos[] = {
    {"Campo1", "", 0, 21, false, nullptr},
    {"Campo2", "", 22, 67, false, nullptr},
    {"Fecha", "F. Pedido", 90, 17, false, nullptr},
    {"Campo3", "", 108, 16, false, nullptr},
    {"NumeroOrden", "N.Orden", 125, 14, false, nullptr},
    {"Cantidad", "Cantidad", 140, 18, true, "CantidadSum"},
    {"PrecioLinea", "Precio", 159, 16, true, nullptr},
    {"DtoLinea", "Dto", 176, 10, true, nullptr},
    {"ImporteLinea", "Importe", 187, 20, true, "ImporteLineaSum"},
    {"CantidadEnviada", "C. Enviada", 208, 17, true, "CantidadEnviadaSum"},
    {"CantidadPendiente", "C.Pendte", 226, 17, true, "CantidadPendienteSum"},
    {"ImportePendiente", "I.Pendiente", 244, 20, true, "ImportePendienteSum"},
    {"Estado", "Est", 265, 12, false, nullptr},
};
// What a line prints besides its figures: the keys and texts of its groups and its three
// classification columns.
struct TTextosListadoPedidos
{
    QString Clave1, Datos1, Clave2, Datos2, Campo1, Campo2, Campo3;
};

// The first-level group: the customer, agent or account manager with its name.
void GrupoPrincipalListadoPedidos(const TLineaListadoPedido& l, const QString& c, TTextosListadoPedidos& t)
{
    QString nombre;
    if (c == QLatin1String("PorCliente")) {
        t.Clave1 = QString::number(l.CodigoCliente);
        nombre = l.NombreCliente;
    } else if (c == QLatin1String("PorAgente")) {
        t.Clave1 = TextoValor(l.CodigoAgente);
        nombre = l.NombreAgente;
    } else if (c == QLatin1String("PorResponsableCuenta")) {
        t.Clave1 = TextoValor(l.CodigoResponsableCuenta);
        nombre = l.NombreResponsable;
    } else {
        return;
    }
    // Agent 12 named Norte gives "12 - Norte". The key alone goes to the group, while this text is
    // only what its header prints.
    t.Datos1 = t.Clave1 + QStringLiteral(" - ") + nombre;
}

// The order's header: short under its customer, in full elsewhere (with its carrier and its
// forwarder, code and name).
QString CabeceraPedidoListado(const TLineaListadoPedido& l, bool Completa)
{
    QString texto = QString::number(l.NumeroRegistro) + QStringLiteral(",   su Pedido: ") + l.SuPedido +
                    QStringLiteral(",   de Fecha: ") + TextoFechaListadoPedidos(l.Fecha);
    // The short form can stop at the date because the customer is already printed in the
    // first-level header above it.
    if (!Completa)
        return texto;
    return texto + QStringLiteral(",   del Cliente: ") + QString::number(l.CodigoCliente) + QStringLiteral(" - ") +
           l.NombreCliente + QStringLiteral(",   Transporte: ") + TextoValor(l.CodigoTransporte) +
           QStringLiteral(" - ") + l.NombreTransporte + QStringLiteral(",   Reexpedidor: ") +
           TextoValor(l.CodigoReexpedidor) + QStringLiteral(" - ") + l.Reexpedidor;
}

TTextosListadoPedidos TextosListadoPedidos(const TLineaListadoPedido& l, const QString& c)
{
    TTextosListadoPedidos t;
    GrupoPrincipalListadoPedidos(l, c, t);
    const QString registroLinea = QString::number(l.NumeroRegistro) + QLatin1Char('/') + QString::number(l.Linea);
    const QString articulo = l.CodigoArticulo + QStringLiteral(" - ") + l.Descripcion;
    // One of the two customer references is enough to print the pair: order "A7" without a line
    // gives ", S.Ped/Lín: A7/". With both empty nothing is added, not even the separator.
    const QString suPedido = l.SuPedido.isEmpty() && l.SuLineaPedido.isEmpty()
                                 ? QString()
                                 : QStringLiteral(", S.Ped/Lín: ") + l.SuPedido + QLatin1Char('/') + l.SuLineaPedido;
    if (c == QLatin1String("PorArticulo")) {
        t.Clave2 = l.CodigoArticulo;
        // The header uses the article's own description, where the other classifications print the
        // description of the order line. Stock and availability are taken from whichever line
        // supplies the header.
        t.Datos2 = l.CodigoArticulo + QStringLiteral(" - ") + l.DescripcionArticulo + QStringLiteral(", Stock: ") +
                   FormatoNumerico(1, l.Stock) + QStringLiteral(", Disponible: ") + FormatoNumerico(1, l.Disponible);
        t.Campo1 = registroLinea;
        // The article is already in the group header, so its column is given to the delivery date
        // and the customer's references.
        t.Campo2 = QStringLiteral("F.Entrega: ") + TextoFechaListadoPedidos(l.FechaEntrega) + suPedido;
        t.Campo3 = QString::number(l.CodigoCliente);
    } else if (c == QLatin1String("PorFechaEntrega")) {
        // The formatted text is both key and heading, so all lines without a delivery date share
        // one empty key.
        t.Clave2 = t.Datos2 = TextoFechaListadoPedidos(l.FechaEntrega);
        t.Campo1 = registroLinea;
        t.Campo2 = articulo + suPedido;
        t.Campo3 = QString::number(l.CodigoCliente);
    } else {
        t.Clave2 = QString::number(l.NumeroRegistro);
        // Only the classification by customer gets the short header; by order, agent or account
        // manager the customer is not otherwise printed.
        t.Datos2 = CabeceraPedidoListado(l, c != QLatin1String("PorCliente"));
        t.Campo1 = TextoFechaListadoPedidos(l.FechaEntrega);
        t.Campo2 = articulo;
        t.Campo3 = TextoValor(l.NumeroOferta);
    }
    return t;
}
} // namespace

TfPEQRLPED::TfPEQRLPED(const ParametrosListadoPedidos& Parametros, const TOpcionesListadoBandas& Salida)
    : FParametros(Parametros)
    , FMarco([&] {
        // The caller's options are copied before the title is set, so the object passed in stays
        // unchanged.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = Titulo(Parametros);
        return o;
    }())
{
}

TfPEQRLPED::~TfPEQRLPED() = default;

QString TfPEQRLPED::Titulo(const ParametrosListadoPedidos& P)
{
    // The two ends of the range differ when they are missing: no start prints "Inicio", while no
    // end prints the fixed date text.
    const QString hasta = P.HastaFechaEntrega.isValid() ? TextoFechaListadoPedidos(P.HastaFechaEntrega)
                                                        : QStringLiteral("30/12/1899");
    const QString desde = P.DesdeFechaEntrega.isValid() ? TextoFechaListadoPedidos(P.DesdeFechaEntrega)
                                                        : QStringLiteral("Inicio");
    return QString::fromUtf8(ClasificacionListadoPedidos(P.Clasificacion).Titulo) + QStringLiteral(" (") + desde +
           QStringLiteral(" - ") + hasta + QLatin1Char(')');
}

bool TfPEQRLPED::Preparar(TSqlConnection& Conexion, TModuloDatos* Modulo, TMDAlmacen* Almacen)
{
    // The reader hands back the number of lines and leaves any failure in Error. When
    // LeerFilasListado returns false, neither the dataset nor the bands are built, and the caller
    // must not go on to Ejecutar.
    if (!LeerFilasListado(Modulo, QStringLiteral("Listado de Pedidos"), QStringLiteral("Procesando..."),
                          [&](QString& Error) {
                              FLineas = LineasListadoPedidos(Conexion, FParametros, Modulo, Almacen, Error);
                              return FLineas.size();
                          }))
        return false;
    CargarDatos();
    ConstruirBandas();
    return true;
}

// The report gets a plain pointer; the dataset stays owned by this object, which has to outlive
// the run.
int TfPEQRLPED::Ejecutar() { return FMarco.Ejecutar(FDatos.get()); }

void TfPEQRLPED::CargarDatos()
{
    // Columns and values are matched by position: eight texts, the date, the order number, seven
    // figures and five summed copies, 22 in all. A column added here needs its value at the same
    // place in the rows below.
    QVector<TFieldDef> columnas;
    for (const char* n : {"ClaveGrupo1", "DatosGrupo1", "ClaveGrupo2", "DatosGrupo2", "Campo1", "Campo2", "Campo3",
                          "Estado"})
        columnas.append({QLatin1String(n), ftString, 400});
    columnas.append({QStringLiteral("Fecha"), ftDateTime, 0});
    columnas.append({QStringLiteral("NumeroOrden"), ftInteger, 0});
    for (const char* n : {"Cantidad", "PrecioLinea", "DtoLinea", "ImporteLinea", "CantidadEnviada", "CantidadPendiente",
                          "ImportePendiente", "CantidadSum", "ImporteLineaSum", "CantidadEnviadaSum",
                          "CantidadPendienteSum", "ImportePendienteSum"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    QVector<TRecordValues> filas;
    filas.reserve(FLineas.size());
    for (const TLineaListadoPedido& l : FLineas) {
        const TTextosListadoPedidos t = TextosListadoPedidos(l, FParametros.Clasificacion);
        // A line left out of the totals adds nothing to any of them.
        const auto suma = [&l](const QVariant& v) { return l.SumaEnTotales ? NumeroValor(v) : 0.0; };
        // An absent date is stored as a null value rather than as an invalid date. The five last
        // values repeat earlier figures through suma: of two lines of 100 and 40, with the second
        // left out of the totals, both amounts print and the total is 100.
        filas.append({t.Clave1, t.Datos1, t.Clave2, t.Datos2, t.Campo1, t.Campo2, t.Campo3, l.Estado,
                      l.Fecha.isValid() ? QVariant(l.Fecha) : QVariant(), l.NumeroOrden, l.Cantidad, l.PrecioLinea,
                      l.DtoLinea, l.ImporteLinea, l.CantidadEnviada, l.CantidadPendiente, l.ImportePendiente,
                      suma(l.Cantidad), suma(l.ImporteLinea), suma(l.CantidadEnviada), suma(l.CantidadPendiente),
                      suma(l.ImportePendiente)});
    }
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, filas);
}

void TfPEQRLPED::ConstruirBandas()
{
    const TClasificacionListadoPedidos& c = ClasificacionListadoPedidos(FParametros.Clasificacion);
    TInforme& r = FMarco.Informe();
    // Advances only at columns without a fixed title. By article, Campo1 takes "N.Registro/Lín",
    // Campo2 "Datos Pedido" and, after the fixed "F. Pedido", Campo3 takes "Cliente".
    int propia = 0;
    for (const TColumnaListadoPedidos& k : kColumnasListadoPedidos)
        FMarco.TituloColumna(k.X, k.Ancho, *k.Titulo ? QString::fromUtf8(k.Titulo) : QString::fromUtf8(c.Columnas[propia++]),
                             k.Numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
    // Shared by both group footers and the final summary, so their sums fall under the same
    // columns. The label is 89 mm wide, ending just before the date column at 90, and so stays
    // clear of the first total at 140.
    const auto totales = [this](TBandaInforme& banda, const QString& texto) {
        FMarco.Etiqueta(banda, 0, 89, texto);
        for (const TColumnaListadoPedidos& k : kColumnasListadoPedidos)
            if (k.Suma)
                FMarco.Suma(banda, k.X, k.Ancho, QLatin1String(k.Suma), kMascaraListadoPedidos);
    };
    // The first-level group starts the page when pages are separated; the second does only
    // where it is the only group.
    if (c.Grupo1) {
        TBandaInforme& g1 = r.AgregarGrupo(QStringLiteral("ClaveGrupo1"), 6, 7);
        g1.Nombre = QStringLiteral("BandaGrupo1");
        g1.ForzarNuevaPagina = FParametros.SepararEnPaginas;
        FMarco.Etiqueta(g1, 0, 20, QString::fromUtf8(c.Grupo1));
        FMarco.Campo(g1, 21, 200, QStringLiteral("DatosGrupo1")).Fuente.Estilo = TFontStyle::fsBold;
        g1.Pie->Nombre = QStringLiteral("BandaPieGrupo1");
        totales(*g1.Pie, QString::fromUtf8(c.Pie1));
        // The rule is drawn 6 mm down, beneath the totals, and spans the whole printable width.
        auto& regla = g1.Pie->Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5, TFiguraInforme::TForma::LineaHorizontal);
        regla.ColorPluma = 0x800000;
    }
    TBandaInforme& g2 = r.AgregarGrupo(QStringLiteral("ClaveGrupo2"), 6, 7);
    g2.Nombre = QStringLiteral("BandaGrupo2");
    // With separate pages, a list by customer breaks at each customer and lets that customer's
    // orders follow one another; a list by article has no first group, so it breaks at each
    // article.
    g2.ForzarNuevaPagina = FParametros.SepararEnPaginas && !c.Grupo1;
    FMarco.Etiqueta(g2, 0, 20, QString::fromUtf8(c.Grupo2));
    // The full order header also carries customer, carrier and forwarder, so this text takes all
    // the width left after its label.
    FMarco.Campo(g2, 21, FMarco.Ancho() - 21, QStringLiteral("DatosGrupo2")).Fuente.Estilo = TFontStyle::fsBold;
    g2.Pie->Nombre = QStringLiteral("BandaPieGrupo2");
    totales(*g2.Pie, QString::fromUtf8(c.Pie2));
    g2.Pie->Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5, TFiguraInforme::TForma::LineaHorizontal);

    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("Detalle");
    // Positions and alignment come from the same table as the titles and the totals, which keeps
    // the three lined up. Only numeric columns get the mask; texts and the date print without one.
    for (const TColumnaListadoPedidos& k : kColumnasListadoPedidos)
        FMarco.Campo(detalle, k.X, k.Ancho, QLatin1String(k.Campo), k.Numero ? kMascaraListadoPedidos : QString(),
                     k.Numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
    TBandaInforme& resumen = r.AgregarBanda(TTipoBanda::Resumen, 8);
    resumen.Nombre = QStringLiteral("Resumen");
    totales(resumen, QStringLiteral("Total Listado :"));
}
