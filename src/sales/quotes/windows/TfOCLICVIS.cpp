/*
 * Lists customer visits by ranges of date, customer, visit number and agent, and opens the visit
 * of the current row. ValidacionDatosOK checks the boxes, Sentencia turns them into a
 * parameterised statement, and CompletarFilas names and normalises the rows that come back. The
 * order options act through IndiceOrdenacion and never change the statement. AbrirParaCliente is
 * the entry for other code: it fills the boxes for one customer and applies the query itself.
 */
#include "sales/quotes/windows/TfOCLICVIS.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "sales/quotes/Visitas.h"
#include "sales/quotes/windows/TfOCLIVISI.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// The field names here must be among those of CamposConsultaVisitas, since CompletarFilas takes
// the names of the result from there.
const QVector<TColumnaConsulta> kColumnasVisitas = {
    {"NumeroVisita", "Núm.Visita", 70},
    {"Fecha", "Fecha", 70},
    {"FechaUltimaVisita", "F.Última Visita", 80},
    {"FechaProximaVisita", "F.Próxima Visita", 80},
    {"CodigoCliente", "Cliente", 70},
    {"NombreCliente", "Nombre Cliente", 200},
    {"CodigoAgente", "Agente", 70},
    {"NombreAgente", "Nombre Agente", 200},
};

// Text that is not a number counts as 0, which for customer and agent is also the bound that takes
// in visits without one.
qint64 EnteroConsultaVisitas(const QLineEdit* e) { return e->text().trimmed().toLongLong(); }

// A typed date at midnight: both bounds compare there.
QDateTime FechaConsultaVisitas(const QLineEdit* e) { return InicioDia(TextoAFechaHora(e->text()).date()); }

// Writes dates day first with four-digit years, the same form as the boxes' initial texts, so
// AbrirParaCliente leaves text that can be read back like typed dates.
QString TextoFechaConsultaVisitas(const QDate& Fecha) { return Fecha.toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

// Creates the four ranges, the order options and the access button. The range boxes must exist
// before the array of pairs is filled, because it copies their pointers.
TfOCLICVIS::TfOCLICVIS(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fOCLICVIS"), Titulo(), kColumnasVisitas)
{
    const QString anio = QString::number(Reloj::Hoy().year());
    const QString cero = QStringLiteral("0"), maximo = QStringLiteral("999999999");
    EditDesdeFecha = Edit("EditDesdeFecha", QStringLiteral("Desde Fecha"), "01/01/" + anio, 0, 0);
    EditHastaFecha = Edit("EditHastaFecha", QStringLiteral("Hasta"), "31/12/" + anio, 0, 1);
    EditDesdeCliente = Edit("EditDesdeCliente", QStringLiteral("Desde Cliente"), cero, 1, 0);
    EditHastaCliente = Edit("EditHastaCliente", QStringLiteral("Hasta"), maximo, 1, 1);
    EditDesdeVisita = Edit("EditDesdeVisita", QStringLiteral("Desde Visita"), cero, 2, 0);
    EditHastaVisita = Edit("EditHastaVisita", QStringLiteral("Hasta"), maximo, 2, 1);
    EditDesdeAgente = Edit("EditDesdeAgente", QStringLiteral("Desde Agente"), cero, 3, 0);
    EditHastaAgente = Edit("EditHastaAgente", QStringLiteral("Hasta"), maximo, 3, 1);
    // Pairs and search tables go by position: the customer boxes search CLIENTE, the visit boxes
    // VISITA and the agent boxes AGENTE. A further range needs an entry in both arrays and a
    // higher loop limit.
    const QPair<QLineEdit*, QLineEdit*> rangos[] = {{EditDesdeCliente, EditHastaCliente},
                                                    {EditDesdeVisita, EditHastaVisita},
                                                    {EditDesdeAgente, EditHastaAgente}};
    const char* const tablas[] = {"CLIENTE", "VISITA", "AGENTE"};
    for (int i = 0; i < 3; ++i) {
        const auto [desde, hasta] = rangos[i];
        CopiarDesdeAHasta(desde, hasta);
        for (QLineEdit* e : {desde, hasta}) {
            // Nine characters are just enough for the upper default, 999999999, and keep typed
            // numbers within a 32-bit integer.
            e->setMaxLength(9);
            BuscarEnTabla(e, QString::fromLatin1(tablas[i]));
        }
    }

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorFechaVisita = Opcion("PorFechaVisita", QStringLiteral("Por Fecha"), opciones);
    PorCliente = Opcion("PorCliente", QStringLiteral("Por Cliente"), opciones);
    PorNumeroVisita = Opcion("PorNumeroVisita", QStringLiteral("Por Visita"), opciones);
    PorAgente = Opcion("PorAgente", QStringLiteral("Por Agente"), opciones);
    // Agrees with the last branch of IndiceOrdenacion, which is the order by customer.
    PorCliente->setChecked(true);

    pbAccederA_IntroduccionVisita = Boton("pbAccederA_IntroduccionVisita", QStringLiteral("Visitas"),
                                          QStringLiteral("Acceso a la Introducción de Visitas"));
    connect(pbAccederA_IntroduccionVisita, &QPushButton::clicked, this,
            [this] { pbAccederA_IntroduccionVisitaClick(); });
    // The empty list declares no totals, in keeping with the button hidden below.
    Terminar({});
    // Visits have no amounts to total.
    pbTotales->hide();
    ConectarOpciones({PorFechaVisita, PorCliente, PorNumeroVisita, PorAgente}, {});
}

// Shows one customer's visits over the 365 days up to Hoy. With Hoy at 10/03/2024 the range starts
// on 11/03/2023, as 2024 has a 29 February in between. The visit and agent ranges stay as they
// are, so they are complete only if nobody has narrowed them.
void TfOCLICVIS::AbrirParaCliente(int CodigoCliente, const QDate& Hoy)
{
    EditDesdeCliente->setText(QString::number(CodigoCliente));
    EditHastaCliente->setText(QString::number(CodigoCliente));
    EditDesdeFecha->setText(TextoFechaConsultaVisitas(Hoy.addDays(-365)));
    EditHastaFecha->setText(TextoFechaConsultaVisitas(Hoy));
    // The boxes must be filled before this call, because the statement is built from their texts.
    // The order by date is chosen afterwards.
    pbAplicarClick();
    PorFechaVisita->setChecked(true);
}

bool TfOCLICVIS::ValidacionDatosOK()
{
    // Checking stops at the first box that fails. Sentencia relies on this step, since its own
    // conversions turn unreadable numbers into 0 without complaint.
    return EsFechaValida(EditDesdeFecha->text(), QStringLiteral("Desde Fecha Visita")) &&
           EsFechaValida(EditHastaFecha->text(), QStringLiteral("Hasta Fecha Visita")) &&
           EsEnteroValido(EditDesdeCliente->text(), QStringLiteral("Desde Cliente")) &&
           EsEnteroValido(EditHastaCliente->text(), QStringLiteral("Hasta Cliente")) &&
           EsEnteroValido(EditDesdeAgente->text(), QStringLiteral("Desde Agente")) &&
           EsEnteroValido(EditHastaAgente->text(), QStringLiteral("Hasta Agente")) &&
           EsEnteroValido(EditDesdeVisita->text(), QStringLiteral("Desde Nº Visita")) &&
           EsEnteroValido(EditHastaVisita->text(), QStringLiteral("Hasta Nº Visita"));
}

QString TfOCLICVIS::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    const qint64 desdeCliente = EnteroConsultaVisitas(EditDesdeCliente);
    // The agent bounds both pass through LimiteAgenteVisitas, and the test for 0 below looks at
    // the adjusted lower bound, not at the typed one.
    const qint64 desdeAgente = LimiteAgenteVisitas(EnteroConsultaVisitas(EditDesdeAgente));
    // A visit without customer or agent counts as 0, as the visit list reads it.
    QStringList condiciones;
    // The operands of << are evaluated from left to right in C++17, so the values enter Valores in
    // the order of their conditions. Moving a condition is harmless only if its call moves with
    // it. The flag is true when the customer or agent range starts at 0; a range from 3 to 8
    // leaves it false.
    condiciones << CondicionRangoParametros(QStringLiteral("V.NumeroVisita"), EnteroConsultaVisitas(EditDesdeVisita),
                                            EnteroConsultaVisitas(EditHastaVisita), false, Valores)
                << CondicionRangoParametros(QStringLiteral("V.CodigoCliente"), desdeCliente,
                                            EnteroConsultaVisitas(EditHastaCliente), desdeCliente == 0, Valores)
                << CondicionRangoParametros(QStringLiteral("V.CodigoAgente"), desdeAgente,
                                            LimiteAgenteVisitas(EnteroConsultaVisitas(EditHastaAgente)),
                                            desdeAgente == 0, Valores)
                << CondicionRangoParametros(QStringLiteral("V.Fecha"), FechaConsultaVisitas(EditDesdeFecha),
                                            FechaConsultaVisitas(EditHastaFecha), false, Valores);
    // The caller's condition is added only when there is one, as an empty entry would leave a
    // dangling AND in the joined text.
    if (!Where.isEmpty())
        condiciones << Where;
    return SqlConsultaVisitas(Join, condiciones.join(QStringLiteral(" AND ")));
}

void TfOCLICVIS::CompletarFilas(TResultadoConsulta& Resultado)
{
    // The names are replaced as a whole and apply by position, so the columns selected by
    // SqlConsultaVisitas must keep the order of this list.
    Resultado.Campos = CamposConsultaVisitas();
    NormalizarFilasVisitas(Resultado.Filas);
}

// Every order ends in the visit number, so visits that share customer or agent and date keep a
// fixed sequence. The customer order is the fallback when none of the other three options is
// checked.
void TfOCLICVIS::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    if (PorFechaVisita->isChecked()) {
        Nombre = QStringLiteral("PorFechaVisita");
        Campos = {"Fecha", "NumeroVisita"};
    } else if (PorNumeroVisita->isChecked()) {
        Nombre = QStringLiteral("PorNumeroVisita");
        Campos = {"NumeroVisita"};
    } else if (PorAgente->isChecked()) {
        Nombre = QStringLiteral("PorAgente");
        Campos = {"CodigoAgente", "Fecha", "NumeroVisita"};
    } else {
        Nombre = QStringLiteral("PorCliente");
        Campos = {"CodigoCliente", "Fecha", "NumeroVisita"};
    }
}

TForm* TfOCLICVIS::pbAccederA_IntroduccionVisitaClick(QObject*)
{
    // Without a current row there is no visit to open, and the result is nullptr. Otherwise the
    // row's visit number is passed on as the document to show.
    const int fila = FilaActual();
    if (fila < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfOCLIVISI"), TfOCLIVISI::Titulo(),
                          Modelo->Valor(fila, QStringLiteral("NumeroVisita")));
}
