#include "accounting/windows/TfEnlaceContable.h"

#include "accounting/module/OpcionesEnlaceContable.h"
#include "accounting/module/TMDContabilidad.h"
#include "accounting/windows/ListaConsultaEnlace.h"
#include "accounting/windows/TfCOQRLDIA.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"

#include <QFormLayout>

namespace
{
const QString kFormatoFechaEnlace = QStringLiteral("dd/MM/yyyy");
}

TfEnlaceContable::TfEnlaceContable(QWidget* parent, const QString& Nombre, const QString& Titulo,
                                   const QString& TituloMascara)
    : TfListadoSeleccion(parent, Nombre, Titulo)
    , m_tituloMascara(TituloMascara)
{
}

TfEnlaceContable::~TfEnlaceContable() = default;

void TfEnlaceContable::FilasComunesIniciales(TMDFacturacion* Facturacion)
{
    const TCamposRango rango = Rango();
    const QString hoy = Reloj::Hoy().toString(kFormatoFechaEnlace);
    EditCodigoEmpresa = TListaConsultaEnlace::Empresas(this, Facturacion);
    Campos()->addRow(QStringLiteral("Empresa Contable"), EditCodigoEmpresa);
    NumeroMascara = new TListaConsultaEnlace(this, QStringLiteral("NumeroMascara"), QStringLiteral("Numero"),
                                             QStringLiteral("Descripcion"));
    Campos()->addRow(m_tituloMascara, NumeroMascara);
    rango(ElEjercicio, "ElEjercicio", QStringLiteral("Ejercicio"), QString::number(Reloj::Hoy().year()), 4);
    rango(DesdeFactura, "DesdeFactura", QStringLiteral("Desde Factura"), QStringLiteral("0"), 9);
    rango(HastaFactura, "HastaFactura", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), hoy, 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), hoy, 10);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
}

void TfEnlaceContable::FilasComunesFinales(const QStringList& ElementosFecha, const QString& TituloReenlace,
                                           const QString& TituloSoloCoincidente, const QString& TituloReparto)
{
    NumeroDiario = new TListaConsultaEnlace(this, QStringLiteral("NumeroDiario"), QStringLiteral("Numero"),
                                            QStringLiteral("Descripcion"));
    Campos()->addRow(QStringLiteral("Diario"), NumeroDiario);
    FechaDelAsiento = new TComboBox(this);
    FechaDelAsiento->SetName(QStringLiteral("FechaDelAsiento"));
    FechaDelAsiento->SetStyle(csDropDown);
    FechaDelAsiento->SetItems(ElementosFecha);
    Campos()->addRow(QStringLiteral("Fecha Asiento"), FechaDelAsiento);
    const TCamposRango rango = Rango();
    rango(NumeroAsientoInicial, "NumeroAsientoInicial", QStringLiteral("Número Asiento Inicial"), QString(), 9);
    Opcion(Reenlace, "Reenlace", TituloReenlace, false);
    Opcion(SoloEmpresaContableCoincidente, "SoloEmpresaContableCoincidente", TituloSoloCoincidente, true);
    Opcion(SolicitarRepartoAnalitica, "SolicitarRepartoAnalitica", TituloReparto, false);
    OpcionesListado = new TRadioGroup(this, QStringLiteral("Opciones de Listado"));
    OpcionesListado->setObjectName(QStringLiteral("OpcionesListado"));
    OpcionesListado->SetItems({QStringLiteral("Listar"), QStringLiteral("Actualizar"), QStringLiteral("Listar y Actualizar")});
    OpcionesListado->SetItemIndex(kActualizar);
    Campos()->addRow(OpcionesListado);
    const auto listarClick = [this] { VisualizacionPrevia->setEnabled(OpcionesListado->ItemIndex() != kActualizar); };
    connect(OpcionesListado, &TRadioGroup::ItemIndexCambiado, this, listarClick);
    connect(EditCodigoEmpresa, &QComboBox::activated, this, [this] { InicializarDatosDependientesEmpresa(); });
    connect(ElEjercicio, &QLineEdit::editingFinished, this, [this] { InicializarAsientoInicial(); });
    Completar(true);
    pbListar->SetCaption(QStringLiteral("&Conforme"));
    listarClick();
    InicializarDatosDependientesEmpresa();
}

int TfEnlaceContable::EmpresaContable() const
{
    const int empresa = EditCodigoEmpresa->Codigo();
    return empresa == 0 ? CodigoEmpresaActiva : empresa;
}

int TfEnlaceContable::Entero(const TEdit* Edit) const
{
    return Edit->Text().trimmed().toInt();
}

QDate TfEnlaceContable::Fecha(const TEdit* Edit) const
{
    return TextoAFechaHora(Edit->Text()).date();
}

void TfEnlaceContable::InicializarDatosDependientesEmpresa()
{
    if (!SesionDatos() || !SesionDatos()->Database)
        return;
    const int empresa = EmpresaContable();
    const bool primera = !m_conta;
    if (!m_conta || empresa != m_empresaModulo) {
        m_conta = std::make_unique<TMDContabilidad>(SesionDatos()->Database, empresa);
        m_empresaModulo = empresa;
    }
    // The window starts at today's exercise of the books, which need not begin in January; the
    // calendar year stands only when the books cannot tell.
    if (primera)
        if (const int ejercicio = m_conta->GetEjercicio(InicioDia(Reloj::Hoy())); ejercicio != 0)
            ElEjercicio->SetText(QString::number(ejercicio));
    // The masks and journals of the books the run posts into.
    TSqlConnection& conexion = SesionDatos()->Database->Conexion();
    NumeroMascara->Cargar(conexion, QStringLiteral("SELECT Numero, Descripcion FROM ") +
                                        m_conta->Tabla(QStringLiteral("MASCARA")) + QStringLiteral(" ORDER BY Numero"));
    NumeroMascara->Elegir(MascaraPorDefecto());
    NumeroDiario->Cargar(conexion, QStringLiteral("SELECT Numero, Descripcion FROM ") +
                                       m_conta->Tabla(QStringLiteral("DIARIO")) + QStringLiteral(" ORDER BY Numero"));
    NumeroDiario->Elegir(m_conta->ParametroEntero(QStringLiteral("NumeroDiarioGeneral")));
    // Another company's books are posted and then listed; the dry run is left out there.
    if (empresa != CodigoEmpresaActiva) {
        if (QAbstractButton* listar = OpcionesListado->Boton(kListar))
            listar->setEnabled(false);
        OpcionesListado->SetItemIndex(kListarYActualizar);
    }
    InicializarAsientoInicial();
}

void TfEnlaceContable::InicializarAsientoInicial()
{
    FechaDelAsiento->SetText(Reloj::Hoy().toString(kFormatoFechaEnlace));
    if (m_conta)
        NumeroAsientoInicial->SetText(QString::number(m_conta->SiguienteAsientoDisponible(Entero(ElEjercicio))));
}

bool TfEnlaceContable::RangosCorrectos(const QList<TEdit*>& Enteros)
{
    if (!EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) ||
        !EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha")))
        return false;
    const QHash<TEdit*, QString> titulos{{DesdeFactura, QStringLiteral("Desde Factura")},
                                         {HastaFactura, QStringLiteral("Hasta Factura")},
                                         {DesdeCliente, QStringLiteral("Desde Cliente")},
                                         {HastaCliente, QStringLiteral("Hasta Cliente")},
                                         {NumeroAsientoInicial, QStringLiteral("Número Asiento Inicial")}};
    for (TEdit* e : QList<TEdit*>{DesdeFactura, HastaFactura, DesdeCliente, HastaCliente} + Enteros +
                        QList<TEdit*>{NumeroAsientoInicial})
        if (!EsEnteroValido(e->Text(), titulos.value(e, e->objectName())))
            return false;
    return m_conta != nullptr;
}

void TfEnlaceContable::LeerOpciones(TOpcionesEnlaceContable& o) const
{
    o.EmpresaContable = EmpresaContable();
    o.Ejercicio = Entero(ElEjercicio);
    o.NumeroAsientoInicial = Entero(NumeroAsientoInicial);
    o.NumeroDiario = NumeroDiario->Codigo();
    o.Reenlace = Reenlace->isChecked();
    o.SoloEmpresaContableCoincidente = SoloEmpresaContableCoincidente->isChecked();
    o.SolicitarRepartoAnalitica = SolicitarRepartoAnalitica->isChecked();
    o.DesdeFecha = Fecha(DesdeFecha);
    o.HastaFecha = Fecha(HastaFecha);
    o.DesdeFactura = Entero(DesdeFactura);
    o.HastaFactura = Entero(HastaFactura);
    o.DesdeCliente = Entero(DesdeCliente);
    o.HastaCliente = Entero(HastaCliente);
}

void TfEnlaceContable::ListarAsientos(int Desde, int Hasta)
{
    const int ejercicio = Entero(ElEjercicio);
    TParametrosDiario p;
    p.Ejercicio = ejercicio;
    p.DesdeAsiento = Desde;
    p.HastaAsiento = Hasta;
    p.DesdeFecha = m_conta->GetFechaInicioEjercicio(ejercicio);
    p.HastaFecha = m_conta->GetFechaFinEjercicio(ejercicio);
    p.Titulo = QStringLiteral("Listado de ") + windowTitle();
    if (EmpresaContable() != CodigoEmpresaActiva)
        p.NombreEmpresa = EditCodigoEmpresa->currentText();
    TOpcionesListadoBandas salida;
    salida.Titulo = p.Titulo;
    salida.Apaisado = false;
    salida.VentanaSeleccion = this;
    salida.Previsualizar = VisualizacionPrevia->isChecked();
    salida.ImpresoraIncondicional = ImpresoraIncondicional;
    TfCOQRLDIA informe(p, salida);
    if (informe.Preparar(*m_conta))
        informe.Ejecutar();
}
