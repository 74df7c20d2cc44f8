/*
 * Turns the filter boxes into a quote query and completes, filters and totals its rows.
 * ValidacionDatosOK checks the boxes, Sentencia builds the SQL and keeps the selection in
 * m_lineas, and CompletarFilas needs that selection to finish the loaded rows, so it must run
 * after Sentencia. The situation boxes never enter the SQL: they act on loaded rows through
 * FilaVisible. m_valoradas records the valuation at load time and decides which amounts are added
 * up and how they are labelled. The flag m_historial widens the statement to the revisions of one
 * origin quote.
 */
#include "sales/quotes/windows/TfOCLICOFE.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "sales/quotes/TMDOfertas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// Columns are matched to the result by field name. OfertaConRevisiones is not read from the
// database: CompletarFilas appends it to each row.
const QVector<TColumnaConsulta> kColumnasOfertas = {
    {"NumeroOferta", "N.Oferta"},
    {"OfertaConRevisiones", "Rev."},
    {"FechaOferta", "F.Oferta"},
    {"FechaSolicitud", "F.Solicitud"},
    {"CodigoCliente", "Cliente"},
    {"Nombre", {}},
    {"AbreviaturaMoneda", "Mon"},
    {"BaseImponible", "B.Imponible", 0, true},
    {"TotalOferta", "Total Oferta", 0, true},
    {"SuReferencia", "Su Referencia"},
    {"EstadoGlobal", "Estado Global"},
    {"TipoEmbalaje", "T.Embalaje"},
    {"PesoNeto", "P.Neto", 0, true},
    {"NumeroBultos", "N.Bultos", 0, true},
    {"PesoBruto", "P.Bruto", 0, true},
    {"NumeroOfertaOrigen", "N.Oferta Origen"},
};

// Blank or non-numeric text gives 0, as toLongLong does on failure; ValidacionDatosOK is what
// tells such text from a typed 0.
qint64 EnteroOfertas(const QLineEdit* e) { return e->text().trimmed().toLongLong(); }
} // namespace

TfOCLICOFE::TfOCLICOFE(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fOCLICOFE"), Titulo(), kColumnasOfertas)
{
    // The date ranges open on the whole current year: in 2024 they run from 1/1/2024 to
    // 31/12/2024. The number and customer ranges open from 0 to 999999999.
    const QString anio = QString::number(Reloj::Hoy().year());
    EditDesdeFOferta = Edit("EditDesdeFOferta", QStringLiteral("Desde F.Oferta"), "1/1/" + anio, 0, 0);
    EditHastaFOferta = Edit("EditHastaFOferta", QStringLiteral("Hasta"), "31/12/" + anio, 0, 1);
    EditDesdeFSolicitud = Edit("EditDesdeFSolicitud", QStringLiteral("Desde F.Solicitud"), "1/1/" + anio, 1, 0);
    EditHastaFSolicitud = Edit("EditHastaFSolicitud", QStringLiteral("Hasta"), "31/12/" + anio, 1, 1);
    EditDesdeCliente = Edit("EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 2, 0);
    EditHastaCliente = Edit("EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 2, 1);
    EditDesdeNumeroOferta =
        Edit("EditDesdeNumeroOferta", QStringLiteral("Desde Nº Oferta"), QStringLiteral("0"), 3, 0);
    EditHastaNumeroOferta = Edit("EditHastaNumeroOferta", QStringLiteral("Hasta"), QStringLiteral("999999999"), 3, 1);
    CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente);
    BuscarEnTabla(EditDesdeCliente, QStringLiteral("CLIENTE"));

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorCliente = Opcion("PorCliente", QStringLiteral("Por Cliente"), opciones);
    PorFechaOferta = Opcion("PorFechaOferta", QStringLiteral("Por Fecha Oferta"), opciones);
    PorNumeroOferta = Opcion("PorNumeroOferta", QStringLiteral("Por Nº Oferta"), opciones);
    PorFechaSolicitud = Opcion("PorFechaSolicitud", QStringLiteral("Por Fecha Solicitud"), opciones);
    // Matches the fallback branch of IndiceOrdenacion, which orders by customer when no other
    // option is checked.
    PorCliente->setChecked(true);
    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    // Requested and offered quotes show from the start; replaced and resolved ones stay hidden
    // until their box is ticked.
    Solicitadas = Situacion("Solicitadas", QStringLiteral("Solicitadas"), situacion, true);
    Ofertadas = Situacion("Ofertadas", QStringLiteral("Ofertadas"), situacion, true);
    Sustituidas = Situacion("Sustituidas", QStringLiteral("Sustituidas"), situacion, false);
    Resueltas = Situacion("Resueltas", QStringLiteral("Resueltas"), situacion, false);
    ValoracionEnMonedaBase = Situacion("ValoracionEnMonedaBase", QStringLiteral("Valoración en Moneda Base"),
                                       Grupo({}), true);

    pbAccederA_IntroduccionOfertas = Boton("pbAccederA_IntroduccionOfertas", QStringLiteral("Ofertas"),
                                           QStringLiteral("Acceso a la Introducción de Ofertas"));
    connect(pbAccederA_IntroduccionOfertas, &QPushButton::clicked, this,
            [this] { pbAccederA_IntroduccionOfertasClick(); });
    // The captions go by position with the fields of CamposTotales: first the taxable base, then
    // the total. Changing the order or number in one place requires the same change in the other.
    Terminar({QStringLiteral("Total B.Imponible"), QStringLiteral("Total Ofertas")});
    MenuItem(QStringLiteral("Ver Historial de Revisiones de la Oferta"), {},
             [this] { VerHistorialRevisionesOfertaClick(); });

    // The two lists are kept apart because the first holds the options that choose the order and
    // the second the boxes that FilaVisible reads. ValoracionEnMonedaBase is in neither: its value
    // is taken when rows are loaded.
    ConectarOpciones({PorCliente, PorFechaOferta, PorNumeroOferta, PorFechaSolicitud},
                     {Solicitadas, Ofertadas, Sustituidas, Resueltas});
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
}

// The property has no storage of its own: it reads the lower box of the number range, so it also
// changes when the user types there.
int TfOCLICOFE::NumeroOferta() const { return int(EnteroOfertas(EditDesdeNumeroOferta)); }

void TfOCLICOFE::SetNumeroOferta(int Numero)
{
    // Both ends take the same number, which narrows the range to that single quote. The query runs
    // only if history mode is already on; otherwise SetVerSoloRevisionesOferta runs it later, so
    // the two properties can be set in either order.
    EditDesdeNumeroOferta->setText(QString::number(Numero));
    EditHastaNumeroOferta->setText(QString::number(Numero));
    if (m_historial)
        pbAplicarClick();
}

void TfOCLICOFE::SetVerSoloRevisionesOferta(bool Activo)
{
    m_historial = Activo;
    // Applied here when the quote came first, else when it comes.
    if (Activo && NumeroOferta() != 0)
        pbAplicarClick();
}

bool TfOCLICOFE::ValidacionDatosOK()
{
    // The chain stops at the first text that fails, so the later boxes are not checked until that
    // one is corrected.
    const bool rangos = EsFechaValida(EditDesdeFOferta->text(), QStringLiteral("Desde Fecha Oferta")) &&
                        EsFechaValida(EditHastaFOferta->text(), QStringLiteral("Hasta Fecha Oferta")) &&
                        EsFechaValida(EditDesdeFSolicitud->text(), QStringLiteral("Desde Fecha Solicitud")) &&
                        EsFechaValida(EditHastaFSolicitud->text(), QStringLiteral("Hasta Fecha Solicitud")) &&
                        EsEnteroValido(EditDesdeCliente->text(), QStringLiteral("Desde Cliente")) &&
                        EsEnteroValido(EditHastaCliente->text(), QStringLiteral("Hasta Cliente")) &&
                        EsEnteroValido(EditDesdeNumeroOferta->text(), QStringLiteral("Desde Nº Oferta")) &&
                        EsEnteroValido(EditHastaNumeroOferta->text(), QStringLiteral("Hasta Nº Oferta"));
    if (!rangos)
        return false;
    // With the four boxes clear FilaVisible would reject every row, so the query is refused
    // beforehand instead of ending in an empty grid.
    if (!Solicitadas->isChecked() && !Ofertadas->isChecked() && !Sustituidas->isChecked() && !Resueltas->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        return false;
    }
    return true;
}

// Builds the condition from the four ranges plus the caller's optional Where. Values travel as
// parameters in Valores, never inside the text, so the order of the conditions and the order of
// the values must stay the same.
QString TfOCLICOFE::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    const qint64 desdeCliente = EnteroOfertas(EditDesdeCliente);
    QStringList condiciones;
    // C++17 evaluates the operands of << from left to right, so the calls add their values in the
    // order in which the conditions are joined. The flag before Valores is true only for a
    // customer range that starts at 0: from 5 to 9 it is false.
    condiciones << CondicionRangoParametros(QStringLiteral("O.NumeroOferta"), EnteroOfertas(EditDesdeNumeroOferta),
                                            EnteroOfertas(EditHastaNumeroOferta), false, Valores)
                << CondicionRangoParametros(QStringLiteral("O.CodigoCliente"), desdeCliente,
                                            EnteroOfertas(EditHastaCliente), desdeCliente == 0, Valores)
                << CondicionRangoParametros(QStringLiteral("O.FechaOferta"), TextoAFechaHora(EditDesdeFOferta->text()),
                                            TextoAFechaHora(EditHastaFOferta->text()), false, Valores)
                << CondicionRangoParametros(QStringLiteral("O.FechaSolicitud"),
                                            TextoAFechaHora(EditDesdeFSolicitud->text()),
                                            TextoAFechaHora(EditHastaFSolicitud->text()), false, Valores);
    if (!Where.isEmpty())
        condiciones << Where;
    QString condicion = condiciones.join(QStringLiteral(" AND "));
    QString join = Join;
    if (m_historial) {
        // The revisions of the origin quote come whatever the ranges and groups: the selection
        // goes into a sub-query, one row per quote.
        condicion = QStringLiteral("(O.NumeroOferta IN (SELECT O.NumeroOferta FROM OFERTA O ") + Join +
                    QStringLiteral(" WHERE ") + condicion + QStringLiteral(") OR O.NumeroOfertaOrigen = ?)");
        // The origin's placeholder stands after those of the ranges in the text, so its value goes
        // in after theirs.
        Valores << EnteroOfertas(EditDesdeNumeroOferta);
        // The join now lives inside the sub-query. Keeping it outside as well could repeat a quote
        // once per matching joined row.
        join.clear();
    }
    // Stored after the history rewrite, with the final join, condition and values, so that the
    // lines read in CompletarFilas belong to the same quotes as this statement.
    m_lineas = {join, condicion, Valores};
    return SqlConsultaOfertas(join, condicion);
}

void TfOCLICOFE::CompletarFilas(TResultadoConsulta& r)
{
    TSqlConnection* c = Conexion();
    // The box is copied at load time. Ticking it afterwards does not change how the rows already
    // shown are totalled until they are loaded again.
    m_valoradas = ValoracionEnMonedaBase->isChecked();
    if (!c)
        return;
    r.Error = CompletarOfertas(*c, m_lineas, m_valoradas, TModuloDatos::AbreviaturaMonedaBase, r.Campos, r.Filas);
    if (!r.Error.isEmpty())
        return;
    // The positions are looked up after CompletarOfertas, which receives the field list and may
    // change it. If a field is absent the index is -1, and value() then gives an empty QVariant
    // instead of failing.
    const int origen = int(r.Campos.indexOf(QStringLiteral("NumeroOfertaOrigen")));
    const int revisiones = int(r.Campos.indexOf(QStringLiteral("Revisiones")));
    // The new name and the new value in each row must be appended together, because rows are
    // matched to Campos by position. An error above returns before either is added.
    r.Campos << QStringLiteral("OfertaConRevisiones");
    for (QVector<QVariant>& f : r.Filas)
        f << MarcaRevisiones(f.value(origen), f.value(revisiones), m_historial);
}

// Ticking or clearing a situation needs no new query, as the state is read from the loaded row. A
// row whose state is none of these four stays hidden even with every box ticked.
bool TfOCLICOFE::FilaVisible(int Fila) const
{
    const QString estado = Modelo->Valor(Fila, QStringLiteral("EstadoGlobal")).toString();
    return (estado == kOfertaSolicitada && Solicitadas->isChecked()) ||
           (estado == kOfertaOfertada && Ofertadas->isChecked()) ||
           (estado == kOfertaSustituida && Sustituidas->isChecked()) ||
           (estado == kOfertaResuelta && Resueltas->isChecked());
}

// Offered quotes and unknown states get a default QColor, which is invalid and so names no colour
// of its own.
QColor TfOCLICOFE::ColorFila(int Fila) const
{
    const QString estado = Modelo->Valor(Fila, QStringLiteral("EstadoGlobal")).toString();
    if (estado == kOfertaSolicitada)
        return ColorTema(0x008000);
    if (estado == kOfertaResuelta)
        return ColorTema(0x0000FF);
    if (estado == kOfertaSustituida)
        return ColorTema(0x800080);
    return {};
}

// The last field is the quote number in each order, which settles ties: two quotes of one customer
// on the same date are listed by number.
void TfOCLICOFE::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    if (PorFechaOferta->isChecked()) {
        Nombre = QStringLiteral("PorFechaOferta");
        Campos = {"FechaOferta", "NumeroOferta"};
    } else if (PorFechaSolicitud->isChecked()) {
        Nombre = QStringLiteral("PorFechaSolicitud");
        Campos = {"FechaSolicitud", "NumeroOferta"};
    } else if (PorNumeroOferta->isChecked()) {
        Nombre = QStringLiteral("PorNumeroOferta");
        Campos = {"NumeroOferta"};
    } else {
        Nombre = QStringLiteral("PorCliente");
        Campos = {"CodigoCliente", "FechaOferta", "NumeroOferta"};
    }
}

// Amounts in several currencies add up only in the base currency.
QStringList TfOCLICOFE::CamposTotales() const
{
    // Uses the valuation of the load, not the box's present state. Unvalued rows all in USD add up
    // BaseImponible and TotalOferta; once a EUR row joins them, the two base-currency fields are
    // added up instead.
    if (!m_valoradas && MonedasMezcladas(QStringLiteral("CodigoMoneda")))
        return {"BaseImponibleBase", "TotalOfertaBase"};
    return {"BaseImponible", "TotalOferta"};
}

// Unvalued totals say which currency they are in.
QString TfOCLICOFE::TextoTotal(int Indice, double Suma) const
{
    const QString texto = TVentanaConsultaVentas::TextoTotal(Indice, Suma);
    // The empty grid is ruled out here because the last branch below reads the currency from
    // visible row 0.
    if (m_valoradas || FilasVisibles() == 0)
        return texto;
    // This test must stay equal to the one in CamposTotales, or the label would name a currency
    // other than the one summed. Without a mix, the first visible row speaks for them all.
    return texto + (MonedasMezcladas(QStringLiteral("CodigoMoneda"))
                        ? TModuloDatos::AbreviaturaMonedaBase
                        : ValorVisible(0, QStringLiteral("AbreviaturaMoneda")).toString());
}

// Runs the query again instead of adding up the rows at hand, so a change in the valuation box
// takes effect.
void TfOCLICOFE::pbTotalesClick(QObject*) { EjecutarConsulta(); }

TForm* TfOCLICOFE::pbAccederA_IntroduccionOfertasClick(QObject*)
{
    // A negative index means that there is no current row; the caller then gets nullptr and no
    // window opens.
    const int f = FilaActual();
    if (f < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfOCLIOFER"), QStringLiteral("Introducción de Ofertas a Clientes"),
                          Modelo->Valor(f, QStringLiteral("NumeroOferta")));
}

void TfOCLICOFE::VerDetalledeAlbaranClick(QObject*)
{
    const int f = FilaActual();
    if (f < 0)
        return;
    // The same value goes into the title and is bound to :Numero, so the heading and the lines
    // refer to one quote.
    const QVariant numero = Modelo->Valor(f, QStringLiteral("NumeroOferta"));
    // Each entry between line breaks holds a caption, a field of the SELECT and a number, so a
    // field renamed in one must be renamed in the other. The outer join keeps lines whose article
    // is not in ARTICULO, with an empty alternative code.
    VerDetalle(QStringLiteral("Detalle de la Oferta: ") + numero.toString() + QStringLiteral(" de Fecha: ") +
                   Modelo->Valor(f, QStringLiteral("FechaOferta")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
               QStringLiteral("Lín,Linea,25\r\nArticulo,CodigoArticulo,75\r\nC.Alternativo,CodigoAlternativo,75\r\n"
                              "Descripción,Descripcion,200\r\nCantidad,Cantidad,47\r\nPrecio,Precio,47\r\n"
                              "Importe,Importe,64\r\nEstado,Estado,51"),
               QStringLiteral("SELECT T1.Linea, T1.CodigoArticulo, T2.CodigoAlternativo, T1.Descripcion, T1.Cantidad,"
                              " T1.Precio, T1.Importe, T1.Estado FROM LOFERTA T1"
                              " LEFT OUTER JOIN ARTICULO T2 ON T1.CodigoArticulo = T2.Codigo"
                              " WHERE T1.NumeroOferta = :Numero ORDER BY T1.Linea"),
               numero);
}

TForm* TfOCLICOFE::VerHistorialRevisionesOfertaClick(QObject*)
{
    const int f = FilaActual();
    TMDOfertas* md = MDOfertas();
    if (f < 0 || !md)
        return nullptr;
    const int numero = Modelo->Valor(f, QStringLiteral("NumeroOferta")).toInt();
    // The history is opened on the chain's origin, not on the row itself: for quote 135 made from
    // 120, the new window gets 120. An origin of 0 means that there is no chain.
    const int origen = md->OfertaOrigenRevisiones(numero);
    if (origen == 0) {
        MensajeInformacion(QStringLiteral("La oferta N.%1 no tiene revisiones").arg(numero));
        return nullptr;
    }
    TForm* historial = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfOCLICOFE"), nullptr);
    if (!historial)
        return nullptr;
    // The properties are set by name because the registry returns a plain TForm. With the number
    // first, nothing runs until the flag is set, so the query is launched once and before the
    // window is shown.
    historial->setProperty("NumeroOferta", origen);
    historial->setProperty("VerSoloRevisionesOferta", true);
    historial->show();
    return historial;
}
