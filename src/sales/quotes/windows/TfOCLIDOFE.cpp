/*
 * Turns the edits, option buttons and boxes of the window into one statement over quote lines with
 * bound values, and then colours, sorts, filters and totals the rows in memory. Sentencia builds
 * the statement and also keeps it, with its values, in m_sql and m_valores. CambiarEstadoLineas
 * runs that kept pair again to collect the lines to change, so it works on the last statement
 * built and not on edits typed since. EstadosMarcados feeds the validation, the statement and the
 * row filter alike, which keeps the three in agreement about the ticked states.
 */
#include "sales/quotes/windows/TfOCLIDOFE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/ConsultaPedidos.h"
#include "sales/quotes/ConsultaOfertas.h"
#include "sales/quotes/TMDOfertas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <memory>

namespace
{
// Field name and title of each grid column. FechaSolicitud and Linea have no column here, although
// IndiceOrdenacion sorts by them and CamposTotales names Linea, so they must still be among the
// fields of CamposLineasOferta.
const QVector<TColumnaConsulta> kColumnasLineasOferta = {
    {"FechaOferta", "F.Oferta"},
    {"CodigoArticulo", "Artículo"},
    {"CodigoCliente", "Cliente"},
    {"NumeroOferta", "N.Oferta"},
    {"Estado", "Estado"},
    {"Cantidad", "C.Ofertada", 0, true},
    {"Precio", "Precio", 0, true},
    {"Importe", "I.Ofertado", 0, true},
    {"CantidadAceptada", "C.Aceptada", 0, true},
    {"ImporteAceptado", "I.Aceptado", 0, true},
    {"Descripcion", "Descripción Línea"},
    {"Nombre", "Nombre Cliente"},
    {"MotivoDenegacion", "Motivo Denegación"},
    {"DescripcionDen", "Descripción Motivo Denegación"},
    {"NumeroOfertaOrigen", "N.Oferta Origen"},
};

// Text that is no number gives 0, and a lower customer of 0 is a special case in Sentencia.
qint64 EnteroLineasOferta(const QLineEdit* e) { return e->text().trimmed().toLongLong(); }
} // namespace

TfOCLIDOFE::TfOCLIDOFE(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fOCLIDOFE"), Titulo(), kColumnasLineasOferta)
{
    // The ticked states are part of the WHERE that Sentencia builds, so a state ticked later needs
    // rows the last query did not read.
    SituacionEnSentencia = true;
    // Both date ranges start as the whole current year: with the clock in 2025 they run from
    // 1/1/2025 to 31/12/2025.
    const QString anio = QString::number(Reloj::Hoy().year());
    EditDesdeCliente = Edit("EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 0, 0);
    EditHastaCliente = Edit("EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 0, 1);
    EditDesdeArticulo = Edit("EditDesdeArticulo", QStringLiteral("Desde Artículo"), {}, 1, 0);
    EditHastaArticulo = Edit("EditHastaArticulo", QStringLiteral("Hasta"), {}, 1, 1);
    for (QLineEdit* e : {EditDesdeArticulo, EditHastaArticulo})
        e->setMaxLength(30);
    // Thirty 'z' fill the maximum length set just above, which gives an upper bound that sorts
    // after codes made of digits and plain letters.
    EditHastaArticulo->setText(QString(30, QLatin1Char('z')));
    EditDesdeFOferta = Edit("EditDesdeFOferta", QStringLiteral("Desde F.Oferta"), "1/1/" + anio, 2, 0);
    EditHastaFOferta = Edit("EditHastaFOferta", QStringLiteral("Hasta"), "31/12/" + anio, 2, 1);
    EditDesdeFSolicitud = Edit("EditDesdeFSolicitud", QStringLiteral("Desde F.Solicitud"), "1/1/" + anio, 3, 0);
    EditHastaFSolicitud = Edit("EditHastaFSolicitud", QStringLiteral("Hasta"), "31/12/" + anio, 3, 1);
    CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente);
    // A lower article typed in narrows the range to that one article. An emptied "Desde" leaves
    // the upper edit as it is, because copying the empty text would lose the bound of 'z'.
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, [this] {
        if (!EditDesdeArticulo->text().isEmpty())
            EditHastaArticulo->setText(EditDesdeArticulo->text());
    });
    // Either edit of a range searches, and the choice goes into its "Desde" edit.
    for (QLineEdit* e : {EditDesdeCliente, EditHastaCliente})
        BuscarEnTabla(e, QStringLiteral("CLIENTE"), EditDesdeCliente);
    for (QLineEdit* e : {EditDesdeArticulo, EditHastaArticulo})
        BuscarEnTabla(e, QStringLiteral("ARTICULO"), EditDesdeArticulo);

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorCliente = Opcion("PorCliente", QStringLiteral("Por Cliente"), opciones);
    PorFechaOferta = Opcion("PorFechaOferta", QStringLiteral("Por Fecha Oferta"), opciones);
    PorArticulo = Opcion("PorArticulo", QStringLiteral("Por Artículo"), opciones);
    PorFechaSolicitud = Opcion("PorFechaSolicitud", QStringLiteral("Por Fecha Solicitud"), opciones);
    // The default option and the states ticked below are set before ConectarOpciones is called.
    // "Por Cliente" is also the order that Sentencia and IndiceOrdenacion fall back to when no
    // other option is checked.
    PorCliente->setChecked(true);
    QWidget* estados = Grupo(QStringLiteral("Estado"));
    Solicitadas = Situacion("Solicitadas", QStringLiteral("Solicitadas"), estados, true);
    Ofertadas = Situacion("Ofertadas", QStringLiteral("Ofertadas"), estados, true);
    Aceptadas = Situacion("Aceptadas", QStringLiteral("Aceptadas"), estados, false);
    Denegadas = Situacion("Denegadas", QStringLiteral("Denegadas"), estados, false);
    Sustituidas = Situacion("Sustituidas", QStringLiteral("Sustituidas"), estados, false);
    QWidget* motivos = Grupo(QStringLiteral("Motivos de Denegación"));
    MotivosDenegacion = new QListWidget(motivos);
    MotivosDenegacion->setObjectName(QStringLiteral("MotivosDenegacion"));
    // In this mode a click switches one reason on or off and leaves the others as they were,
    // without a modifier key.
    MotivosDenegacion->setSelectionMode(QAbstractItemView::MultiSelection);
    motivos->layout()->addWidget(MotivosDenegacion);
    CargarMotivos();
    // Connected before the boxes' handlers: the list is usable by the time the query reads it.
    connect(Denegadas, &QCheckBox::toggled, MotivosDenegacion, &QWidget::setEnabled);

    pbAccederA_Ofertas = Boton("pbAccederA_Ofertas", QStringLiteral("Ofertas"),
                               QStringLiteral("Acceso a la Introducción de Ofertas a Clientes"));
    connect(pbAccederA_Ofertas, &QPushButton::clicked, this, [this] { pbAccederA_OfertasClick(); });
    pbPasarAAceptadas = Boton("pbPasarAAceptadas", QStringLiteral("Aceptadas"),
                              QStringLiteral("Pasar a Aceptadas las líneas de oferta de la consulta"));
    connect(pbPasarAAceptadas, &QPushButton::clicked, this, [this] { pbPasarAAceptadasClick(); });
    pbPasarADenegadas = Boton("pbPasarADenegadas", QStringLiteral("Denegadas"),
                              QStringLiteral("Pasar a Denegadas las líneas de oferta de la consulta"));
    connect(pbPasarADenegadas, &QPushButton::clicked, this, [this] { pbPasarADenegadasClick(); });
    // The titles match CamposTotales by position. The fifth, "Total Líneas", is the one TextoTotal
    // answers with a count of rows, so a title added or moved here has to be followed in both
    // methods.
    Terminar({QStringLiteral("Cant.Ofertada"), QStringLiteral("Imp.Ofertado"), QStringLiteral("Cant.Aceptada"),
              QStringLiteral("Imp.Aceptado"), QStringLiteral("Total Líneas")});

    auto* fila = new QWidget(this);
    auto* filaLayout = new QHBoxLayout(fila);
    EditDescripcion = new QLineEdit(fila);
    EditNombre = new QLineEdit(fila);
    for (auto [texto, e] : {std::pair{QStringLiteral("Descripción"), EditDescripcion},
                            std::pair{QStringLiteral("Cliente"), EditNombre}}) {
        e->setReadOnly(true);
        filaLayout->addWidget(new QLabel(texto, fila));
        filaLayout->addWidget(e);
    }
    layout()->addWidget(fila);
    // The selection model belongs to the model the grid has at this moment: setting another model
    // on a Qt view gives it a new selection model, and this connection would no longer reach it.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { MostrarFilaActual(); });

    ConectarOpciones({PorCliente, PorFechaOferta, PorArticulo, PorFechaSolicitud},
                     {Solicitadas, Ofertadas, Aceptadas, Denegadas, Sustituidas});
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
}

// Writes each reason as code, " - " and description. MotivosSeleccionados reads the code back out
// of that text, so the separator must be the same in both. Without a connection the list stays
// empty.
void TfOCLIDOFE::CargarMotivos()
{
    TSqlConnection* c = Conexion();
    if (c) {
        const TSqlResult r = c->Execute(QStringLiteral("SELECT Codigo, Descripcion FROM MOTDENOF ORDER BY Codigo"));
        for (const auto& f : r.rows)
            MotivosDenegacion->addItem(f.value(0).toString() + QStringLiteral(" - ") + f.value(1).toString());
    }
    // Selecting has to follow the loading, since it marks just the items already there. Disabling
    // the list keeps the selection, so the first tick of "Denegadas" finds all the reasons chosen.
    MotivosDenegacion->selectAll();
    MotivosDenegacion->setEnabled(false);
}

// The chain stops at the first edit that fails. An empty lower request date passes, because
// Sentencia reads it as an open start; the other dates and both customer codes are checked in all
// cases.
bool TfOCLIDOFE::ValidacionDatosOK()
{
    const bool rangos =
        EsFechaValida(EditHastaFSolicitud->text(), QStringLiteral("Hasta Fecha Solicitud")) &&
        EsEnteroValido(EditDesdeCliente->text(), QStringLiteral("Desde Cliente")) &&
        EsEnteroValido(EditHastaCliente->text(), QStringLiteral("Hasta Cliente")) &&
        EsFechaValida(EditDesdeFOferta->text(), QStringLiteral("Desde Fecha Oferta")) &&
        EsFechaValida(EditHastaFOferta->text(), QStringLiteral("Hasta Fecha Oferta")) &&
        (EditDesdeFSolicitud->text().trimmed().isEmpty() ||
         EsFechaValida(EditDesdeFSolicitud->text(), QStringLiteral("Desde Fecha Solicitud")));
    if (!rangos)
        return false;
    // With no state ticked, Sentencia would write "L.Estado IN ()", which is not valid SQL.
    if (EstadosMarcados().isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos un Estado!"));
        return false;
    }
    return true;
}

// With the boxes as the constructor leaves them the result is kOfertaSolicitada and
// kOfertaOfertada.
QStringList TfOCLIDOFE::EstadosMarcados() const
{
    QStringList estados;
    const std::pair<QCheckBox*, QString> cajas[] = {{Solicitadas, kOfertaSolicitada},
                                                    {Ofertadas, kOfertaOfertada},
                                                    {Aceptadas, kOfertaAceptada},
                                                    {Denegadas, kOfertaDenegada},
                                                    {Sustituidas, kOfertaSustituida}};
    for (const auto& [caja, estado] : cajas)
        if (caja->isChecked())
            estados << estado;
    return estados;
}

// The code is the text before the first " - ", so "12 - Precio - plazo" gives 12 even though the
// description holds the separator too. The codes are sorted because selectedItems promises no
// order.
QList<int> TfOCLIDOFE::MotivosSeleccionados() const
{
    QList<int> codigos;
    for (const QListWidgetItem* i : MotivosDenegacion->selectedItems())
        codigos << i->text().section(QStringLiteral(" - "), 0, 0).trimmed().toInt();
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

// The "?" marks are bound by position, so a condition must be added to the list in the same order
// in which its values go into Valores. Moving one without the other would bind values to the wrong
// columns.
QString TfOCLIDOFE::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    const qint64 desdeCliente = EnteroLineasOferta(EditDesdeCliente);
    QStringList condiciones;
    // A lower customer of 0 sets the same flag that an empty lower request date sets further down;
    // the quote date range passes false in all cases.
    condiciones << CondicionRangoParametros(QStringLiteral("O.CodigoCliente"), desdeCliente,
                                            EnteroLineasOferta(EditHastaCliente), desdeCliente == 0, Valores);
    const QString articulo = CondicionRangoCodigo(QStringLiteral("L.CodigoArticulo"), EditDesdeArticulo->text(),
                                                  EditHastaArticulo->text(), Valores);
    // An empty condition must stay out of the list, or the join would leave two ANDs with nothing
    // between them. The same holds for Where and for the denial reasons.
    if (!articulo.isEmpty())
        condiciones << articulo;
    condiciones << CondicionRangoParametros(QStringLiteral("O.FechaOferta"), TextoAFechaHora(EditDesdeFOferta->text()),
                                            TextoAFechaHora(EditHastaFOferta->text()), false, Valores);
    // Without a lower request date the quotes without one are in as well.
    const bool sinDesdeSolicitud = EditDesdeFSolicitud->text().trimmed().isEmpty();
    condiciones << CondicionRangoParametros(
        QStringLiteral("O.FechaSolicitud"),
        sinDesdeSolicitud ? FechaVacia() : TextoAFechaHora(EditDesdeFSolicitud->text()),
        TextoAFechaHora(EditHastaFSolicitud->text()), sinDesdeSolicitud, Valores);
    if (!Where.isEmpty())
        condiciones << Where;
    const QStringList estados = EstadosMarcados();
    QStringList marcas;
    // One mark and one value for each state: two ticked boxes give "L.Estado IN (?,?)" and add two
    // values.
    for (const QString& e : estados) {
        marcas << QStringLiteral("?");
        Valores << e;
    }
    condiciones << QStringLiteral("L.Estado IN (") + marcas.join(QLatin1Char(',')) + QStringLiteral(")");
    // "Denegadas" without a chosen reason keeps every reason.
    const QString motivos = CondicionMotivosDenegacion(estados, MotivosSeleccionados(), Valores);
    if (!motivos.isEmpty())
        condiciones << motivos;
    // Each order ends in the line number, which keeps the lines of a quote in sequence. The fields
    // are those of IndiceOrdenacion for the same option, so a change in one belongs in the other.
    QString orden = QStringLiteral("O.CodigoCliente, O.FechaOferta, O.NumeroOferta, L.Linea");
    if (PorArticulo->isChecked())
        orden = QStringLiteral("L.CodigoArticulo, L.NumeroOferta, L.Linea");
    else if (PorFechaOferta->isChecked())
        orden = QStringLiteral("O.FechaOferta, O.NumeroOferta, L.Linea");
    else if (PorFechaSolicitud->isChecked())
        orden = QStringLiteral("O.FechaSolicitud, O.NumeroOferta, L.Linea");
    // Kept once the last value has been added, since the text and the values are only usable as a
    // pair.
    m_sql = SqlConsultaLineasOferta(Join, condiciones.join(QStringLiteral(" AND ")), orden);
    m_valores = Valores;
    return m_sql;
}

void TfOCLIDOFE::CompletarFilas(TResultadoConsulta& r)
{
    // The names are laid over the columns by position, so CamposLineasOferta must follow the order
    // of the statement's SELECT list.
    r.Campos = CamposLineasOferta();
    // A line never ordered shows nothing, whichever way the engine types its missing sums.
    const int cantidad = int(r.Campos.indexOf(QStringLiteral("CantidadAceptada")));
    const int importe = int(r.Campos.indexOf(QStringLiteral("ImporteAceptado")));
    for (QVector<QVariant>& f : r.Filas)
        for (int i : {cantidad, importe})
            if (f.value(i).isNull())
                f[i] = QVariant();
}

// Unticking a state can hide its rows without reading again, whereas ticking one can only bring
// back rows that the last query loaded.
bool TfOCLIDOFE::FilaVisible(int Fila) const
{
    return EstadosMarcados().contains(Modelo->Valor(Fila, QStringLiteral("Estado")).toString());
}

// An "Ofertada" line matches none of the tests and gets the invalid QColor, which means no colour
// of its own.
QColor TfOCLIDOFE::ColorFila(int Fila) const
{
    const QString estado = Modelo->Valor(Fila, QStringLiteral("Estado")).toString();
    if (estado == kOfertaSolicitada)
        return ColorTema(0x008000);
    if (estado == kOfertaAceptada)
        return ColorTema(0x0000FF);
    if (estado == kOfertaSustituida)
        return ColorTema(0x800080);
    if (estado == kOfertaDenegada)
        return ColorTema(0x808080);
    return {};
}

void TfOCLIDOFE::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    if (PorArticulo->isChecked()) {
        Nombre = QStringLiteral("PorArticulo");
        Campos = {"CodigoArticulo", "NumeroOferta", "Linea"};
    } else if (PorFechaOferta->isChecked()) {
        Nombre = QStringLiteral("PorFechaOferta");
        Campos = {"FechaOferta", "NumeroOferta", "Linea"};
    } else if (PorFechaSolicitud->isChecked()) {
        Nombre = QStringLiteral("PorFechaSolicitud");
        Campos = {"FechaSolicitud", "NumeroOferta", "Linea"};
    } else {
        Nombre = QStringLiteral("PorCliente");
        Campos = {"CodigoCliente", "FechaOferta", "NumeroOferta", "Linea"};
    }
}

// The fifth total counts the rows shown; its field is never summed into it.
QStringList TfOCLIDOFE::CamposTotales() const
{
    return {"Cantidad", "Importe", "CantidadAceptada", "ImporteAceptado", "Linea"};
}

// Even positions are quantities and odd ones amounts, so 0 and 2 use format 1 while 1 and 3 use
// format 3. This rests on the order of the fields in CamposTotales.
QString TfOCLIDOFE::TextoTotal(int Indice, double Suma) const
{
    // Has to come before the parity test, which would take position 4 for a quantity. Suma is
    // ignored here.
    if (Indice == 4)
        return FieldText::FormatFloat(QStringLiteral("#,##0"), FilasVisibles());
    return FormatoNumerico(Indice % 2 == 0 ? 1 : 3, Suma) + QLatin1Char(' ');
}

// A negative row means that there is no current one, and both edits are then emptied so that they
// don't keep the texts of an earlier row.
void TfOCLIDOFE::MostrarFilaActual()
{
    const int f = FilaActual();
    EditDescripcion->setText(f < 0 ? QString() : Modelo->Valor(f, QStringLiteral("Descripcion")).toString());
    EditNombre->setText(f < 0 ? QString() : Modelo->Valor(f, QStringLiteral("Nombre")).toString());
}

void TfOCLIDOFE::pbTotalesClick(QObject*) { EjecutarConsulta(); }

// The rows are lines, so several of them can carry the same quote number and open the same quote.
TForm* TfOCLIDOFE::pbAccederA_OfertasClick(QObject*)
{
    const int f = FilaActual();
    if (f < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfOCLIOFER"), QStringLiteral("Introducción de Ofertas a Clientes"),
                          Modelo->Valor(f, QStringLiteral("NumeroOferta")));
}

void TfOCLIDOFE::pbPasarAAceptadasClick(QObject*) { CambiarEstadoLineas(kOfertaAceptada); }

void TfOCLIDOFE::pbPasarADenegadasClick(QObject*) { CambiarEstadoLineas(kOfertaDenegada); }

// Nothing is written until the access check, the fresh reading of the lines and the user's answer
// have all passed. An empty m_sql means that Sentencia has not built a statement yet, and the
// method ends without a message.
void TfOCLIDOFE::CambiarEstadoLineas(const QString& Estado)
{
    TSesionDatos* sesion = SesionDatos();
    if (m_sql.isEmpty() || !sesion || !sesion->Database)
        return;
    // The change writes quote lines: refused to a user without full access, however the window
    // was opened.
    if (!ModuloDatos || ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Titulo()) != QLatin1String("Total")) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso total al programa %1!").arg(Titulo()));
        return;
    }
    // Every line the query selects changes, also those the filters of the grid hide: the question
    // says how many.
    const TSqlResult r = sesion->Database->Conexion().Execute(m_sql, m_valores);
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + r.error);
        return;
    }
    // The first two columns of the statement are taken by position as the key of the line, so the
    // SELECT list must keep them in front.
    QVector<TLineaOferta> lineas;
    for (const auto& f : r.rows)
        lineas << TLineaOferta{f.value(0).toInt(), f.value(1).toInt()};
    if (lineas.isEmpty())
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("Todas las líneas de oferta de la consulta pasarán al estado de ") + Estado +
                            QStringLiteral(" a continuación. ") +
                            QStringLiteral("(%1 líneas, también las que los filtros no muestran). ")
                                .arg(lineas.size()) +
                            QStringLiteral("¿Desea continuar?"),
                        QStringLiteral("NO"), respuesta);
    // Only the exact answer "SI" goes on; an empty answer counts as a refusal.
    if (respuesta != QLatin1String("SI"))
        return;
    const QString titulo = QStringLiteral("Cambiar el estado de las ofertas");
    // This "ON" is closed by the "OFF" after the query, and the method has no return between them.
    // An early exit added there would have to send the "OFF" itself.
    ModuloDatos->MensajeProgreso(QStringLiteral("ON"), titulo, QStringLiteral("Procesando..."));
    // Declared outside the branch so that a module created here lives until the method ends; md
    // only points to it, or to the shared one, and the callback below uses it.
    std::unique_ptr<TMDOfertas> propio;
    TMDOfertas* md = MDOfertas();
    if (!md) {
        propio = std::make_unique<TMDOfertas>(sesion->Database);
        md = propio.get();
    }
    // Declared before the block because the failures are read after it, while the wait cursor
    // object ends with the block, ahead of the reload and the message.
    TResultadoCambioEstado cambio;
    {
        TCursorEspera espera;
        cambio = CambiarEstadoLineasOferta(sesion->Database, lineas, Estado,
                                           [&](int Oferta, QString& Error) {
                                               ModuloDatos->MensajeProgreso(
                                                   QString(), titulo,
                                                   QStringLiteral("Procesando Oferta N.") + QString::number(Oferta));
                                               // The callback gets a quote and not a line, because
                                               // this step sets the quote's global state. Returning
                                               // false hands the failure back to
                                               // CambiarEstadoLineasOferta with the reason in
                                               // Error.
                                               const bool ok = md->AsignaEstadoOferta(Oferta);
                                               if (!ok)
                                                   Error = QStringLiteral("no se pudo asignar el estado global");
                                               return ok;
                                           });
    }
    // Reloads even when some quotes failed, so the grid shows what was really stored. Changed
    // lines can drop out of it: with "Aceptadas" unticked, lines just moved to that state are no
    // longer selected.
    EjecutarConsulta();
    ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), titulo, {});
    if (!cambio.Fallos.isEmpty())
        MensajeAviso(QStringLiteral("¡No se ha podido cambiar el estado de las líneas de estas ofertas!\r\n") +
                     cambio.Fallos.join(QStringLiteral("\r\n")));
}
