/*
 * Shows and edits the MARGNAUX lines of one offer, found by the document key that
 * TMargenesOferta::DocumentoOferta makes from its number. The offer arrives in the static
 * ParametrosMargenesOferta, taken by the constructor, or in the dynamic property NumeroOferta,
 * which makes event load it from the database. Both ways end in MostrarOferta, which keeps the
 * parameters, may create the lines from the offer's template, restricts the table and shows the
 * total. The amounts kept in m_parametros are the variables the formulas are worked out with, and
 * TMargenesOferta does the calculations.
 */
#include "sales/quotes/windows/TfOCLIMAUX.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"
#include "sales/quotes/MargenesOferta.h"
#include "sales/quotes/TMDOfertas.h"

#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TParametrosMargenesOferta TfOCLIMAUX::ParametrosMargenesOferta;

namespace
{
TXOQDatabase* BaseDatos()
{
    // Null when there is no fGENEINIC, so LeerParametros and ValoresNuevaFila test the result
    // before they rely on a database.
    return fGENEINIC ? fGENEINIC->Database : nullptr;
}

QLineEdit* CajaSoloLectura(QWidget* Padre, const char* Nombre)
{
    auto* caja = new QLineEdit(Padre);
    caja->setObjectName(QString::fromLatin1(Nombre));
    caja->setReadOnly(true);
    return caja;
}
} // namespace

TfOCLIMAUX::TfOCLIMAUX(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfOCLIMAUX"), QStringLiteral("MARGNAUX"), QStringLiteral("NumeroDocumento"),
                       TTipoClave::Texto,
                       {{QStringLiteral("Linea"), QStringLiteral("Línea")},
                        {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
                        {QStringLiteral("Variable"), QStringLiteral("Variable")},
                        {QStringLiteral("Expresion"), QStringLiteral("Expresión")},
                        {QStringLiteral("Resultado"), QStringLiteral("Resultado"), {}, false, true}},
                       parent)
    , GeneradorExpresiones(GeneradorRegistrado)
    , m_margenes(std::make_unique<TMargenesOferta>(BaseDatos()))
{
    Textos = {QStringLiteral("Márgenes de Oferta"),
              QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el dato "
                             "introducido no es válido !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    CrearCabecera();
    CrearPie();
    // Column 3 is Expresion, counting from 0 in the list given to the base class, so a column
    // added before it moves this index.
    if (HayGeneradorExpresiones())
        DBGrid1->Columns[3]->ButtonStyle = cbsEllipsis;
    DBGrid1->OnEditButtonClick = [this](QObject* Sender) { ExpresionClick(Sender); };
    Iniciar();
    if (Table1->Active()) {
        // The three parts of a format are for positive, negative and zero values, and the last one
        // leaves a zero blank. Separators aside, 1234.5 shows as 1,234.5 under Variable and as
        // 1,234.50 under Resultado.
        Table1->FieldByName(QStringLiteral("Variable"))->DisplayFormat = QStringLiteral("#,###.##;-#,###.##;##");
        Table1->FieldByName(QStringLiteral("Resultado"))->DisplayFormat = QStringLiteral("#,##0.00;-#,##0.00;##");
    }
    // Copied and emptied before MostrarOferta, which may stop at a question. The values thus serve
    // one window only, and the next one created without setting them opens with no offer.
    const TParametrosMargenesOferta parametros = ParametrosMargenesOferta;
    ParametrosMargenesOferta = {};
    MostrarOferta(parametros);
}

TfOCLIMAUX::~TfOCLIMAUX() = default;

QString TfOCLIMAUX::GeneradorRegistrado(const QStringList& Variables, const QString& Expresion)
{
    // The builder is created by its registered name, so this code needs nothing of its class.
    // Values travel as dynamic properties: both are set before ShowModal, and the formula is read
    // back from "Expresion" afterwards. An unregistered builder, a cancelled dialog and a blank
    // formula all give an empty text, which ExpresionClick takes as no change.
    std::unique_ptr<TForm> generador(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfGENEEXPR"), nullptr));
    if (!generador)
        return {};
    generador->setProperty("Variables", Variables);
    generador->setProperty("Expresion", Expresion);
    return generador->ShowModal() == mrOk ? generador->property("Expresion").toString().trimmed() : QString();
}

bool TfOCLIMAUX::HayGeneradorExpresiones()
{
    return TRegistroClases::Instance().TieneVentana(QStringLiteral("TfGENEEXPR"));
}

void TfOCLIMAUX::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* fila = new QHBoxLayout(panel);
    EditNumeroOferta = CajaSoloLectura(panel, "EditNumeroOferta");
    EditCodigoMargen = CajaSoloLectura(panel, "EditCodigoMargen");
    EditDescripcionMargen = CajaSoloLectura(panel, "EditDescripcionMargen");
    pbActualizarMargenes = new QPushButton(QStringLiteral("Actualizar márgenes"), panel);
    pbActualizarMargenes->setObjectName(QStringLiteral("pbActualizarMargenes"));
    connect(pbActualizarMargenes, &QPushButton::clicked, this, [this] { pbActualizarMargenesClick(); });
    fila->addWidget(new QLabel(QStringLiteral("N.Oferta"), panel));
    fila->addWidget(EditNumeroOferta);
    fila->addWidget(new QLabel(QStringLiteral("Código Margen"), panel));
    fila->addWidget(EditCodigoMargen);
    fila->addWidget(EditDescripcionMargen, 1);
    fila->addWidget(pbActualizarMargenes);
    // Position 0 puts the panel above what the body already holds. The cast is unchecked and
    // relies on the body's layout being a QVBoxLayout.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->insertWidget(0, panel);
}

void TfOCLIMAUX::CrearPie()
{
    auto* panel = new QWidget(Cuerpo());
    auto* fila = new QHBoxLayout(panel);
    EditTotalMargen = new QLabel(panel);
    EditTotalMargen->setObjectName(QStringLiteral("EditTotalMargen"));
    EditTotalMargen->setFrameShape(QFrame::StyledPanel);
    EditTotalMargen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addStretch(1);
    fila->addWidget(new QLabel(QStringLiteral("Total Margen:"), panel));
    fila->addWidget(EditTotalMargen);
    Cuerpo()->layout()->addWidget(panel);
}

QString TfOCLIMAUX::Documento() const
{
    return TMargenesOferta::DocumentoOferta(m_parametros.NumeroOferta);
}

TParametrosMargenesOferta TfOCLIMAUX::LeerParametros(int NumeroOferta)
{
    TParametrosMargenesOferta p;
    // The number is set before anything can fail, so even without a database the result identifies
    // the offer, with its texts and amounts at their defaults.
    p.NumeroOferta = NumeroOferta;
    TXOQDatabase* db = BaseDatos();
    if (!db)
        return p;
    // The LEFT JOIN keeps the offer's row when MARGEN has no template with its code, so the code
    // is still shown, with no description to go with it.
    const TSqlResult r = db->Conexion().Execute(
        QStringLiteral("SELECT o.CodigoMargen, m.Descripcion FROM OFERTA o LEFT JOIN MARGEN m "
                       "ON m.CodigoMargen = o.CodigoMargen WHERE o.NumeroOferta = ?"),
        {NumeroOferta});
    if (r.ok && !r.rows.isEmpty()) {
        p.CodigoMargen = TextoValorRecortado(r.rows[0][0]);
        p.DescripcionMargen = TextoValorRecortado(r.rows[0][1]);
    }
    TMDOfertas ofertas(db);
    TTotalesOferta t{};
    if (ofertas.CalculaTotalesOferta(NumeroOferta, false, t)) {
        p.Subtotal = t[kSubtotalOferta];
        p.BaseImponible = t[kBaseImponibleOferta];
        p.Impuestos = t[kBaseImponibleOferta + 1]; // the taxes follow the taxable base
        // The margins already stored for the offer are added to its total: a total of 1000 with
        // margins of 50 gives 1050. A formula that uses TotalOferta therefore works on the amount
        // including them.
        p.TotalOferta = t[kTotalOferta] + m_margenes->ImporteMargenes(TMargenesOferta::DocumentoOferta(NumeroOferta));
    }
    return p;
}

void TfOCLIMAUX::MostrarOferta(const TParametrosMargenesOferta& Parametros)
{
    // Must come first, because Documento builds its key from m_parametros and the calls below
    // depend on it.
    m_parametros = Parametros;
    EditNumeroOferta->setText(Parametros.NumeroOferta ? QString::number(Parametros.NumeroOferta) : QString());
    EditCodigoMargen->setText(Parametros.CodigoMargen);
    EditDescripcionMargen->setText(Parametros.DescripcionMargen);
    // The question comes last in the condition, so it appears only for an offer that has a
    // template and no lines yet. Existing lines are never replaced here.
    if (Parametros.NumeroOferta != 0 && !Parametros.CodigoMargen.isEmpty() &&
        !m_margenes->TieneLineas(Documento()) &&
        Confirmado(QStringLiteral("¿Desea actualizar los márgenes de la ruta auxiliar?"))) {
        const TResultadoMargenes r = m_margenes->CrearLineasMargen(Parametros.CodigoMargen, Documento());
        if (!r.Ok)
            MensajeAviso(r.Error);
    }
    // Both run after the lines may have been created, so that the grid and the total include them.
    Restringir();
    MostrarTotalMargenes();
}

void TfOCLIMAUX::Restringir()
{
    if (!Table1->Active())
        return;
    // With no offer the table is set to show no rows at all; otherwise both limits are the same
    // key and only that document's lines remain.
    if (m_parametros.NumeroOferta == 0)
        Table1->SetRangeSinFilas();
    else
        Table1->SetRange({Documento()}, {Documento()});
}

void TfOCLIMAUX::MostrarTotalMargenes()
{
    // The sum is asked of TMargenesOferta by document and not added up from the grid, so a row
    // still being edited counts only after it is saved.
    EditTotalMargen->setText(FieldText::FormatFloat(QStringLiteral("#,##0.00;-#,##0.00;##"), m_margenes->ImporteMargenes(Documento())));
}

QVariantMap TfOCLIMAUX::ValoresNuevaFila() const
{
    // The document key ties the new row to the offer and keeps it within the range set by
    // Restringir. Without a database the numbering starts at 1.
    return {{QStringLiteral("NumeroDocumento"), Documento()},
            {QStringLiteral("Linea"), BaseDatos() ? m_margenes->SiguienteLineaMargen(Documento()) : 1}};
}

bool TfOCLIMAUX::ComprobarFila()
{
    // A word that names no variable counts as 1: the user is told before the line is saved.
    QStringList noNumeros;
    const TParametrosMargenesOferta& p = m_parametros;
    // Run only to collect the unknown words in noNumeros; the calculated value is not used. The
    // message is a warning and true is returned in any case, so it does not stop the save.
    TMargenesOferta::ResultadoLinea(Table1->FieldByName(QStringLiteral("Expresion"))->AsString(),
                                    Table1->FieldByName(QStringLiteral("Variable"))->AsFloat(),
                                    TMargenesOferta::VariablesOferta(p.Subtotal, p.BaseImponible, p.Impuestos,
                                                                     p.TotalOferta),
                                    &noNumeros);
    if (!noNumeros.isEmpty())
        MensajeAviso(TMargenesOferta::AvisoNoNumeros(noNumeros));
    return true;
}

void TfOCLIMAUX::pbActualizarMargenesClick(QObject*)
{
    // Allowed only in Consulta, so that no row is in edit while the stored lines are recalculated.
    if (m_parametros.NumeroOferta == 0 || Estado() != TEstadoMaestro::Consulta ||
        !Confirmado(QStringLiteral("¿ Desea actualizar los márgenes ?")))
        return;
    const TParametrosMargenesOferta& p = m_parametros;
    const TResultadoMargenes r = m_margenes->ActualizarMargenes(
        Documento(), TMargenesOferta::VariablesOferta(p.Subtotal, p.BaseImponible, p.Impuestos, p.TotalOferta));
    // Warnings are shown whether or not the update succeeded; the error is added only on failure.
    // The refresh below runs in both cases, so the grid shows what is stored.
    for (const QString& aviso : r.Avisos)
        MensajeAviso(aviso);
    if (!r.Ok)
        MensajeAviso(r.Error);
    pbRefrescarClick();
}

const QStringList& TfOCLIMAUX::VariablesFormula()
{
    // The names after VARIABLE are those of the four amounts passed to VariablesOferta. The list
    // is built once and returned by reference, which stays valid because it is static.
    static const QStringList variables = {QStringLiteral("VARIABLE"), QStringLiteral("Subtotal"),
                                          QStringLiteral("BaseImponible"), QStringLiteral("Impuestos"),
                                          QStringLiteral("TotalOferta")};
    return variables;
}

void TfOCLIMAUX::ExpresionClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() || !GeneradorExpresiones)
        return;
    TField* campo = Table1->FieldByName(QStringLiteral("Expresion"));
    const QString expresion = GeneradorExpresiones(VariablesFormula(), campo->AsString().trimmed());
    if (expresion.isEmpty())
        return;
    // A line that cannot be edited keeps its formula.
    try {
        // An edit already under way is continued instead of being started again. The new formula
        // stays unsaved in the row, and ComprobarFila is where its words are checked.
        if (Estado() == TEstadoMaestro::Consulta)
            Table1->Edit();
        campo->SetValue(expresion);
    } catch (const std::exception&) {
    }
}

void TfOCLIMAUX::pbRefrescarClick(QObject* Sender)
{
    TfMaestroRejilla::pbRefrescarClick(Sender);
    if (Table1->Active())
        Table1->Refresh();
    // The range and the total are set again after the rows are reread, so the window stays on its
    // offer and the total matches the stored lines.
    Restringir();
    MostrarTotalMargenes();
}

bool TfOCLIMAUX::event(QEvent* Evento)
{
    // Qt sends this event when setProperty changes a property the class does not declare, so a
    // caller that knows the window only as a QObject can choose the offer. A value of 0 or an
    // invalid one is ignored and the current offer stays.
    if (Evento->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(Evento)->propertyName() == "NumeroOferta") {
        const int numero = property("NumeroOferta").toInt();
        if (numero != 0)
            MostrarOferta(LeerParametros(numero));
    }
    return TfMaestroRejilla::event(Evento);
}
