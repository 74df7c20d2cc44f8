/*
 * Builds the selection boxes of a query on supplier-quote lines, checks what was typed and turns
 * it into a statement with its list of values. The base window is given the column table and is
 * extended through overrides for the checks, the statement, the completion of the rows, row
 * colours, sort keys and totals. Seleccion reads the boxes into one structure for both Sentencia
 * and CompletarFilas, so both work from the same limits only while the boxes stay unchanged
 * between the two calls. The order buttons are also read twice, in Sentencia and in
 * IndiceOrdenacion, and the two must keep matching cases.
 */
#include "purchasing/orders/windows/TfOPRODOFE.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "purchasing/orders/ConsultasCompras.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace
{
// Pairs of result field and heading. The four entries with extra values are the same four fields
// that CamposTotales sums. The article column shows CodigoArticulo2, while sorting and the
// analysis-group link use CodigoArticulo.
const QVector<TColumnaConsulta> kColumnasLineasOfertaP = {
    {"NuestraReferencia", "Nuestra Referencia"},
    {"NumeroOferta", "N. Oferta"},
    {"Revision", "Revisión"},
    {"FechaOferta", "Fecha Oferta"},
    {"FechaValidez", "Fecha Validez"},
    {"CodigoArticulo2", "Artículo"},
    {"Estado", {}},
    {"Cantidad", "C. Ofertada", 0, true},
    {"Importe", "I. Ofertado", 0, true},
    {"CantidadAceptada", "C. Aceptada", 0, true},
    {"ImporteAceptado", "I. Aceptado", 0, true},
    {"Descripcion", "Descripción"},
    {"NombreProveedor", "Nombre Proveedor"},
};

} // namespace

TfOPRODOFE::TfOPRODOFE(QWidget* parent)
    : TVentanaConsultaCompras(parent, QStringLiteral("fOPRODOFE"), Titulo(), kColumnasLineasOfertaP)
{
    // Read once, when the window is built: in 2025 the quote dates start as 1/1/2025 to
    // 31/12/2025, and a window left open over New Year keeps them.
    const QString anio = QString::number(Reloj::Hoy().year());
    EditDesdeProveedor =
        Edit("EditDesdeProveedor", QStringLiteral("Desde Proveedor"), QStringLiteral("0"), 0, 0);
    EditHastaProveedor =
        Edit("EditHastaProveedor", QStringLiteral("Hasta"), QStringLiteral("999999999"), 0, 1);
    EditDesdeNuestraReferencia =
        Edit("EditDesdeNuestraReferencia", QStringLiteral("Desde N.Referencia"), {}, 1, 0);
    EditHastaNuestraReferencia =
        Edit("EditHastaNuestraReferencia", QStringLiteral("Hasta"), {}, 1, 1);
    EditDesdeFOferta = Edit("EditDesdeFOferta", QStringLiteral("Desde F.Oferta"),
                            QStringLiteral("1/1/") + anio, 2, 0);
    EditHastaFOferta =
        Edit("EditHastaFOferta", QStringLiteral("Hasta"), QStringLiteral("31/12/") + anio, 2, 1);
    EditDesdeArticulo = Edit("EditDesdeArticulo", QStringLiteral("Desde Artículo"), {}, 3, 0);
    EditHastaArticulo = Edit("EditHastaArticulo", QStringLiteral("Hasta"), {}, 3, 1);
    // The lower validity date starts empty on purpose: ValidacionDatosOK accepts an empty validity
    // box, unlike the quote dates, which are checked even when empty.
    EditDesdeFValidez = Edit("EditDesdeFValidez", QStringLiteral("Desde F.Validez"), {}, 4, 0);
    EditHastaFValidez =
        Edit("EditHastaFValidez", QStringLiteral("Hasta"), QStringLiteral("31/12/") + anio, 4, 1);
    for (QLineEdit* e : {EditDesdeProveedor, EditHastaProveedor})
        e->setMaxLength(9);
    for (QLineEdit* e : {EditDesdeArticulo, EditHastaArticulo})
        e->setMaxLength(30);
    for (QLineEdit* e : {EditDesdeNuestraReferencia, EditHastaNuestraReferencia})
        e->setMaxLength(20);
    // A box filled with z's to its maximum length serves as the open upper limit of a text range.
    // The count must follow setMaxLength, since a longer text would be cut.
    EditHastaArticulo->setText(QString(30, QLatin1Char('z')));
    EditHastaNuestraReferencia->setText(QString(20, QLatin1Char('z')));
    CopiarDesdeAHasta(EditDesdeProveedor, EditHastaProveedor);
    // Finishing a lower box overwrites the upper one, even if that was typed before: entering A100
    // gives the range A100 to A100, and a wider upper limit has to be typed afterwards.
    for (auto [desde, hasta] : {std::pair{EditDesdeArticulo, EditHastaArticulo},
                                std::pair{EditDesdeNuestraReferencia, EditHastaNuestraReferencia}})
        connect(desde, &QLineEdit::editingFinished, this, [desde, hasta] {
            // An empty lower box leaves the upper limit alone; copying it would replace the open
            // limit with an empty one.
            if (!desde->text().isEmpty())
                hasta->setText(desde->text());
        });
    BuscarEnTabla(EditDesdeProveedor, QStringLiteral("PROVEEDR"));
    BuscarEnTabla(EditDesdeArticulo, QStringLiteral("ARTICULO"));

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorProveedor = Opcion("PorProveedor", QStringLiteral("Por Proveedor"), opciones);
    PorNuestraReferencia =
        Opcion("PorNuestraReferencia", QStringLiteral("Por N.Referencia"), opciones);
    PorFechaOferta = Opcion("PorFechaOferta", QStringLiteral("Por Fecha Oferta"), opciones);
    PorArticulo = Opcion("PorArticulo", QStringLiteral("Por Artículo"), opciones);
    PorFechaValidez = Opcion("PorFechaValidez", QStringLiteral("Por Fecha Validez"), opciones);
    // The same order is the fallback in Sentencia and IndiceOrdenacion when none of the other
    // buttons is checked.
    PorProveedor->setChecked(true);
    QWidget* estado = Grupo(QStringLiteral("Estado"));
    Ofertadas = Situacion("Ofertadas", QStringLiteral("Ofertadas"), estado, true);
    Aceptadas = Situacion("Aceptadas", QStringLiteral("Aceptadas"), estado, false);
    Denegadas = Situacion("Denegadas", QStringLiteral("Denegadas"), estado, false);
    SituacionEnSentencia = true;

    pbAccederA_Introduccion =
        Boton("pbAccederA_Introduccion", QStringLiteral("Oferta"),
              QStringLiteral("Acceso a la Introducción de Ofertas a Proveedor"));
    connect(pbAccederA_Introduccion, &QPushButton::clicked, this,
            [this] { pbAccederA_IntroduccionClick(); });
    // The captions follow the order of CamposTotales, quantity and amount in turn, and TextoTotal
    // picks its format from that alternation.
    Terminar({QStringLiteral("Cant.Ofertada"), QStringLiteral("Imp.Ofertado"),
              QStringLiteral("Cant.Aceptada"), QStringLiteral("Imp.Aceptado")});

    TerminarConsultaCompras();

    // Comes last because the lists take the pointers by value: each button and box must already
    // have been created.
    ConectarOpciones(
        {PorProveedor, PorNuestraReferencia, PorFechaOferta, PorArticulo, PorFechaValidez},
        {Ofertadas, Aceptadas, Denegadas});
}

// The quote dates and suppliers stop at the first fault; the validity dates are checked (and
// told) whatever came before; then the states.
bool TfOPRODOFE::ValidacionDatosOK()
{
    // Kept in a variable instead of returned, so that a wrong quote date does not hide a wrong
    // validity date or a missing state.
    const bool rangos =
        EsFechaValida(EditDesdeFOferta->text(), QStringLiteral("Desde Fecha Oferta")) &&
        EsFechaValida(EditHastaFOferta->text(), QStringLiteral("Hasta Fecha Oferta")) &&
        EsEnteroValido(EditDesdeProveedor->text(), QStringLiteral("Desde Proveedor")) &&
        EsEnteroValido(EditHastaProveedor->text(), QStringLiteral("Hasta Proveedor"));
    bool validez = true;
    // The loop goes on after a fault, so both validity dates can be reported in one attempt. A
    // blank box counts as no limit typed and is not checked.
    for (auto [e, titulo] : {std::pair{EditDesdeFValidez, "Desde Fecha Validez"},
                             std::pair{EditHastaFValidez, "Hasta Fecha Validez"}})
        if (!e->text().trimmed().isEmpty() && !EsFechaValida(e->text(), QString::fromUtf8(titulo)))
            validez = false;
    bool estado = true;
    if (!Ofertadas->isChecked() && !Aceptadas->isChecked() && !Denegadas->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos un Estado!"));
        estado = false;
    }
    return rangos && validez && estado;
}

namespace
{
// Expects boxes that passed ValidacionDatosOK: toLongLong gives 0 for text that is not a number,
// which would silently change the range. References and articles are taken as typed, without
// trimming.
TSeleccionLineasOfertaP Seleccion(const TfOPRODOFE& w)
{
    TSeleccionLineasOfertaP s;
    s.DesdeProveedor = w.EditDesdeProveedor->text().trimmed().toLongLong();
    s.HastaProveedor = w.EditHastaProveedor->text().trimmed().toLongLong();
    s.DesdeReferencia = w.EditDesdeNuestraReferencia->text();
    s.HastaReferencia = w.EditHastaNuestraReferencia->text();
    s.DesdeFOferta = TextoAFechaHora(w.EditDesdeFOferta->text());
    s.HastaFOferta = TextoAFechaHora(w.EditHastaFOferta->text());
    // The validity dates go through the optional conversion because their boxes may be empty; the
    // quote dates may not.
    s.DesdeFValidez = FechaOpcional(w.EditDesdeFValidez->text());
    s.HastaFValidez = FechaOpcional(w.EditHastaFValidez->text());
    s.DesdeArticulo = w.EditDesdeArticulo->text();
    s.HastaArticulo = w.EditHastaArticulo->text();
    // The boxes are named in the plural but the states are singular words, the same ones ColorFila
    // compares. With Ofertadas and Denegadas checked, Estados holds "Ofertada" and "Denegada".
    for (auto [caja, estado] :
         {std::pair{w.Ofertadas, "Ofertada"}, std::pair{w.Aceptadas, "Aceptada"},
          std::pair{w.Denegadas, "Denegada"}})
        if (caja->isChecked())
            s.Estados << QLatin1String(estado);
    return s;
}
} // namespace

QString TfOPRODOFE::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    TOrdenLineasOfertaP orden = TOrdenLineasOfertaP::PorProveedor;
    if (PorArticulo->isChecked())
        orden = TOrdenLineasOfertaP::PorArticulo;
    else if (PorFechaOferta->isChecked())
        orden = TOrdenLineasOfertaP::PorFechaOferta;
    else if (PorFechaValidez->isChecked())
        orden = TOrdenLineasOfertaP::PorFechaValidez;
    else if (PorNuestraReferencia->isChecked())
        orden = TOrdenLineasOfertaP::PorNuestraReferencia;
    // Join and Where come from the caller and are passed on untouched, together with the caller's
    // list for the values.
    return SqlConsultaLineasOfertaP(Seleccion(*this), orden, Join, Where, Valores);
}

void TfOPRODOFE::CompletarFilas(TResultadoConsulta& r)
{
    // Without a connection the rows stay as they were read and no error is set. The selection is
    // read again from the boxes here, not remembered from Sentencia.
    if (TSqlConnection* c = Conexion())
        CompletarLineasOfertaP(*c, Seleccion(*this), r.Campos, r.Filas, r.Error);
}

QColor TfOPRODOFE::ColorFila(int Fila) const
{
    const QString estado = Modelo->Valor(Fila, QStringLiteral("Estado")).toString();
    if (estado == QLatin1String("Aceptada"))
        return ColorTema(0x0000FF);
    if (estado == QLatin1String("Denegada"))
        return ColorTema(0x808080);
    // An invalid QColor: rows in other states, such as offered ones, get no colour of their own.
    return {};
}

void TfOPRODOFE::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    // The tests run in the same order as in Sentencia. The fields after the first settle ties:
    // with PorFechaOferta, quotes 12 and 15 of the same day list the lines of 12 first, by line
    // number.
    if (PorArticulo->isChecked()) {
        Nombre = QStringLiteral("PorArticulo");
        Campos = {"CodigoArticulo", "NumeroOferta", "Linea"};
    } else if (PorFechaOferta->isChecked()) {
        Nombre = QStringLiteral("PorFechaOferta");
        Campos = {"FechaOferta", "NumeroOferta", "Linea"};
    } else if (PorFechaValidez->isChecked()) {
        Nombre = QStringLiteral("PorFechaValidez");
        Campos = {"FechaValidez", "NumeroOferta", "Linea"};
    } else if (PorNuestraReferencia->isChecked()) {
        Nombre = QStringLiteral("PorNuestraReferencia");
        Campos = {"NuestraReferencia", "FechaOferta"};
    } else {
        Nombre = QStringLiteral("PorProveedor");
        Campos = {"CodigoProveedor", "FechaOferta", "NumeroOferta", "Linea"};
    }
}

// Quantities with the quantity template, amounts with the amount template.
QString TfOPRODOFE::TextoTotal(int Indice, double Suma) const
{
    // Indices 0 and 2 are quantities, 1 and 3 amounts. A total inserted between them would shift
    // the parity and swap the formats of those after it.
    return FormatoNumerico(Indice % 2 == 0 ? 1 : 3, Suma) + QLatin1Char(' ');
}

TForm* TfOPRODOFE::pbAccederA_IntroduccionClick(QObject*)
{
    // A negative row means there is no current one; nothing is opened and the caller gets null.
    const int f = FilaActual();
    if (f < 0)
        return nullptr;
    // The window is asked for by class name, so its header is not needed here.
    return AbrirDocumento(QStringLiteral("TfOPROOFER"),
                          QStringLiteral("Introducción de Ofertas de Proveedor"),
                          Modelo->Valor(f, QStringLiteral("NumeroOferta")));
}
