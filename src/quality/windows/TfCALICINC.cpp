/*
 * Window that queries non-conformity reports by ranges of number, document, date and related
 * document, and by situation and type. The fields are validated, turned into a selection from
 * which ConsultaNoConformidades builds the statement, and the rows read are then completed with
 * further data. The related-document range stays out of that selection and is applied row by row
 * in FilaVisible. Clicking a situation or type box runs the query again at once, and the current
 * row feeds the operator fields and the button that opens its report.
 */
#include "quality/windows/TfCALICINC.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/SqlConnection.h"
#include "quality/ConsultaNoConformidades.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace
{
const QVector<TColumnaConsulta> kColumnasNoConformidad = {
    {"NumeroInforme", "N.Informe", 70},
    {"Fecha", "Fecha", 75},
    {"NumeroDocumento", "N.Documento", 100},
    {"DocumentoRelacionado", "Doc.Relacionado", 100},
    {"Cantidad", "Cantidad", 80, true},
    {"OpAccCorrectora", "Op.Acc.Co.", 60},
    {"FechaResolucion", "Fecha Resol.", 75},
    {"OpCompAccCorrectora", "Op.Comp.Acc.Co.", 60},
    {"FechaComprobacion", "Fecha Comprob.", 75},
    {"CodigoArticulo", "C.Artículo", 100},
    {"CodigoCuenta", "C.Cuenta", 60},
    {"Origen", "Origen", 80},
    {"Situacion", "Situación", 80},
    {"TipoNC", "Tipo NC", 80},
    {"DestinoPiezas", "Destino Piezas", 120},
    {"GrAnalisisDescripcionNC", "G.A.Des.NC", 70},
    {"GrAnalisisRepercusionNC", "G.A.Rep.NC", 70},
    {"GrAnalisisMotivoNC", "G.A.Mot.NC", 70},
    {"GrAnalisisAccCorrectoraNC", "G.A.Acc.Co.NC", 70},
    {"NumeroHDProveedor", "N.H.D.Prov", 60},
    {"NumeroHAccCorrectora", "N.H.Acc.Corr", 60},
    {"NumeroHReparacion", "N.H.Rep", 60},
    {"NumeroHPetDerogacion", "N.H.Pet.Der", 60},
    {"Declarante", "Declarante", 120},
    {"NombreCuenta", "Nombre Cuenta", 200},
    {"DescripcionArticulo", "Descripción Artículo", 200},
    {"CantidadDocumento", "Cantidad Documento", 80, true},
};

// Keeps the day and drops any time typed after it, so both date bounds are handled as whole days.
QDateTime FechaConsultaNoConformidad(const QLineEdit* e)
{
    return InicioDia(TextoAFechaHora(e->text()).date());
}

} // namespace

TfCALICINC::TfCALICINC(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fCALICINC"), Titulo(), kColumnasNoConformidad)
{
    // Twenty letters z fill the 20 characters a document bound accepts, which leaves the upper end
    // of the range open for ordinary document codes.
    const QString zetas(20, QLatin1Char('z'));
    EditDesdeInforme =
        Edit("EditDesdeInforme", QStringLiteral("Desde Informe"), QStringLiteral("0"), 0, 0);
    EditHastaInforme =
        Edit("EditHastaInforme", QStringLiteral("Hasta"), QStringLiteral("999999999"), 0, 1);
    EditDesdeDocumento = Edit("EditDesdeDocumento", QStringLiteral("Desde Documento"), {}, 1, 0);
    EditHastaDocumento = Edit("EditHastaDocumento", QStringLiteral("Hasta"), zetas, 1, 1);
    EditDesdeFecha =
        Edit("EditDesdeFecha", QStringLiteral("Desde Fecha"), QStringLiteral("01/01/1990"), 2, 0);
    EditHastaFecha =
        Edit("EditHastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 2, 1);
    EditDesdeDocRelacionado =
        Edit("EditDesdeDocRelacionado", QStringLiteral("Desde Doc.Relacionado"), {}, 3, 0);
    EditHastaDocRelacionado = Edit("EditHastaDocRelacionado", QStringLiteral("Hasta"), zetas, 3, 1);
    // Nine digits hold the default upper bound 999999999 and still fit a 32-bit integer.
    for (QLineEdit* e : {EditDesdeInforme, EditHastaInforme})
        e->setMaxLength(9);
    // The edits take 10 characters unless told: the document bounds take 20.
    for (QLineEdit* e :
         {EditDesdeDocumento, EditHastaDocumento, EditDesdeDocRelacionado, EditHastaDocRelacionado})
        e->setMaxLength(20);
    // The text given at creation was cut to the 10 characters allowed then, and raising the limit
    // does not bring the rest back, so it is set again after the new limit.
    EditHastaDocumento->setText(zetas);
    EditHastaDocRelacionado->setText(zetas);

    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    // Unresolved reports alone are selected at first, with all the types ticked below.
    Resueltos = Situacion("Resueltos", QStringLiteral("Resueltos"), situacion, false);
    NoResueltos = Situacion("NoResueltos", QStringLiteral("No Resueltos"), situacion, true);
    QWidget* tipos = Grupo(QStringLiteral("Tipo No Conformidad"));
    Inutilidad = Situacion("Inutilidad", QStringLiteral("Inutilidad"), tipos, true);
    Recuperable = Situacion("Recuperable", QStringLiteral("Recuperable"), tipos, true);
    Retenida = Situacion("Retenida", QStringLiteral("Retenida"), tipos, true);
    Normal = Situacion("Normal", QStringLiteral("Normal"), tipos, true);
    Improcedente = Situacion("Improcedente", QStringLiteral("Improcedente"), tipos, true);

    pbAccederA_InformeInspeccion =
        Boton("pbAccederA_InformeInspeccion", QStringLiteral("Informe N.C."),
              QStringLiteral("Acceso a la Introducción de Informes de No Conformidad"));
    connect(pbAccederA_InformeInspeccion, &QPushButton::clicked, this,
            [this] { pbAccederA_InformeInspeccionClick(); });
    Terminar({QStringLiteral("Cantidad")});
    pbRangoGruposAnalisis->hide();
    connect(pbTotales, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
    // Decided once, at construction: the entry window's class must be registered before this
    // window is created for the button to be usable.
    pbAccederA_InformeInspeccion->setEnabled(
        TRegistroClases::Instance().TieneVentana(ClaseEntrada()));

    // The operators of the current row under the grid.
    auto* fila = new QWidget(this);
    auto* filaLayout = new QHBoxLayout(fila);
    EditOperario = new QLineEdit(fila);
    EditOperario->setObjectName(QStringLiteral("EditOperario"));
    EditOperarioComprobacion = new QLineEdit(fila);
    EditOperarioComprobacion->setObjectName(QStringLiteral("EditOperarioComprobacion"));
    for (auto [texto, e] :
         {std::pair{QStringLiteral("Operario Acción Correctora:"), EditOperario},
          std::pair{QStringLiteral("Operario Comprobación:"), EditOperarioComprobacion}}) {
        e->setReadOnly(true);
        filaLayout->addWidget(new QLabel(texto, fila));
        filaLayout->addWidget(e);
    }
    layout()->addWidget(fila);
    // The connection is to the selection model the grid has at this moment. Giving the grid
    // another model later would create a new selection model, and these two fields would stop
    // following the row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        const int f = FilaActual();
        // Without a current row both fields are emptied, so they do not keep the operators of the
        // previous one. The names are read from the model although they are not among the grid's
        // columns.
        EditOperario->setText(
            f < 0 ? QString() : Modelo->Valor(f, QStringLiteral("NombreOperario")).toString());
        EditOperarioComprobacion->setText(
            f < 0 ? QString()
                  : Modelo->Valor(f, QStringLiteral("NombreOperarioComprob")).toString());
    });
    // The signal is clicked, not toggled: it answers the user's clicks, whereas setChecked from
    // code does not run the query.
    for (QCheckBox* c : QList<QCheckBox*>{Resueltos, NoResueltos} + Tipos())
        connect(c, &QCheckBox::clicked, this, [this] { TipoSituacionClick(); });
    // The first title click sorts descending.
    ProximaOrdenacion.clear();
    // Every report selected is shown, however many.
    ConfirmarMuchasFilas = false;
    TextoFalloConsulta = QStringLiteral("¡Imposible realizar la consulta!. Motivo: ");
}

// The click connections, the validation and the selection all go through this list, so a new type
// box has to be added here to take part in them.
QList<QCheckBox*> TfCALICINC::Tipos() const
{
    return {Inutilidad, Recuperable, Retenida, Normal, Improcedente};
}

bool TfCALICINC::ValidacionDatosOK()
{
    // The four bounds stop at the first wrong one; the boxes are checked whatever they gave.
    bool ok = EsEnteroValido(EditDesdeInforme->text(), QStringLiteral("Desde Informe")) &&
              EsEnteroValido(EditHastaInforme->text(), QStringLiteral("Hasta Informe")) &&
              EsFechaValida(EditDesdeFecha->text(), QStringLiteral("Desde Fecha")) &&
              EsFechaValida(EditHastaFecha->text(), QStringLiteral("Hasta Fecha"));
    bool tipo = false;
    for (const QCheckBox* c : Tipos())
        tipo = tipo || c->isChecked();
    if (!tipo) {
        MensajeAviso(QStringLiteral("¡Debe escoger algun Tipo de No Conformidad!"));
        ok = false;
    }
    // Tested apart from the types, so leaving both groups empty gives two notices in the same
    // pass.
    if (!Resueltos->isChecked() && !NoResueltos->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe escoger algun Tipo de Situación!"));
        ok = false;
    }
    return ok;
}

// The two unnamed arguments are not used; the selection comes entirely from the window's fields.
QString TfCALICINC::Sentencia(QVariantList& Valores, const QString&, const QString&)
{
    TSeleccionNoConformidades s;
    // Text that is not a number would become 0 here without notice, which is why ValidacionDatosOK
    // checks both bounds as integers.
    s.DesdeInforme = EditDesdeInforme->text().trimmed().toLongLong();
    s.HastaInforme = EditHastaInforme->text().trimmed().toLongLong();
    s.DesdeDocumento = EditDesdeDocumento->text();
    s.HastaDocumento = EditHastaDocumento->text();
    s.DesdeFecha = FechaConsultaNoConformidad(EditDesdeFecha);
    s.HastaFecha = FechaConsultaNoConformidad(EditHastaFecha);
    s.Resueltos = Resueltos->isChecked();
    s.NoResueltos = NoResueltos->isChecked();
    // The object name of a ticked box is the value sent to the query: with Recuperable and Normal
    // ticked, the list holds those two names. Renaming a control therefore changes what is
    // selected.
    for (const QCheckBox* c : Tipos())
        if (c->isChecked())
            s.Tipos << c->objectName();
    return ConsultaNoConformidades::Sentencia(s, Valores);
}

void TfCALICINC::CompletarFilas(TResultadoConsulta& Resultado)
{
    // The field names are set even without a connection; completing the rows needs one.
    Resultado.Campos = ConsultaNoConformidades::Campos();
    if (TSqlConnection* c = Conexion())
        ConsultaNoConformidades::CompletarFilas(*c, Resultado.Filas);
}

bool TfCALICINC::FilaVisible(int Fila) const
{
    // The bounds are taken from the edits at the moment of the call, so text changed after the
    // query already counts the next time a row is tested.
    return ConsultaNoConformidades::EnRangoRelacionado(
        Modelo->Valor(Fila, QStringLiteral("NumeroDocumento")).toString(),
        Modelo->Valor(Fila, QStringLiteral("DocumentoRelacionado")),
        EditDesdeDocRelacionado->text(), EditHastaDocRelacionado->text());
}

void TfCALICINC::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    Nombre = QStringLiteral("NumeroInforme");
    Campos = {QStringLiteral("NumeroInforme")};
}

void TfCALICINC::TipoSituacionClick()
{
    EjecutarConsulta();
    // The rows in the statement's order: no index until the next "Aplicar".
    ClientDataSet1->QuitarOrden();
    // Cleared together with the dataset's order, so the window does not go on holding the name and
    // fields of an index no longer applied.
    NombreIndice.clear();
    CamposIndice.clear();
    ClientDataSet1->SetFiltrado(false);
    ClientDataSet1->SetFiltrado(true);
    // Totals come last, once the order has been removed and the filter switched on again.
    CalcularTotales();
}

void TfCALICINC::FiltrarArticulo(const QString& CodigoArticulo)
{
    ClientDataSet1->AgregarFiltroValor(
        {QStringLiteral("CodigoArticulo"), TFiltroValor::Igual, CodigoArticulo});
    // Resolved reports are off by default, so they are added here to show the article's full
    // history; NoResueltos keeps its state. The box's signals are held meanwhile so nothing
    // connected to it reacts before pbAplicarClick.
    const QSignalBlocker bloqueo(Resueltos);
    Resueltos->setChecked(true);
    pbAplicarClick();
}

TForm* TfCALICINC::pbAccederA_InformeInspeccionClick(QObject*)
{
    // With no current row there is no report number to open, and the caller gets a null pointer.
    const int fila = FilaActual();
    if (fila < 0)
        return nullptr;
    return AbrirDocumento(ClaseEntrada(),
                          QStringLiteral("Introducción de Informes de No Conformidad"),
                          Modelo->Valor(fila, QStringLiteral("NumeroInforme")));
}
