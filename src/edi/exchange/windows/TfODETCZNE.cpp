#include "edi/exchange/windows/TfODETCZNE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/ventanas/CamposRejillaMemoria.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/ConsultaVentas.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "edi/exchange/RelacionesZNE.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DelegadoColores.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The fields of the grid's dataset, in this order.
const TCampoRejillaMemoria kCamposRelacionZNE[] = {
    {"Relacion", "Relación", ftString, 10},
    {"Codigo", "Código", ftInteger, 0},
    {"Nombre", "Nombre", ftString, 40},
    {"CIF", "CIF", ftString, 30},
    {"EstadoZNE", nullptr, ftString, 1},
    {"FechaEstadoZNE", "Fecha Actualización", ftDateTime, 0},
    {"Pedidos", "Pedidos", ftInteger, 0},
    {"Albaranes", "Albaranes", ftInteger, 0},
    {"Facturas", "Facturas", ftInteger, 0},
    {"Documentos", "Total Documentos", ftInteger, 0},
    {"ColorZNE", nullptr, ftSmallint, 0},
};

const char* const kCamposContados[] = {"Pedidos", "Albaranes", "Facturas", "Documentos"};

// The design colour of a state rank (blue in the high byte, as the program writes colours).
TColor ColorRangoZNE(int Rango)
{
    switch (Rango) {
    case 3:
        return TColor(0x008000); // green
    case 2:
        return TColor(0x000080); // maroon
    default:
        return TColor(0x0000FF); // red
    }
}

// "#,###": thousands grouped, zero blank.
QString TextoTotalZNE(qint64 Valor)
{
    return Valor == 0 ? QString() : FieldText::FormatFloat(QStringLiteral("#,###"), double(Valor));
}

TButton* BotonZNE(QWidget* Padre, const char* Nombre, const QString& Texto, const QString& Ayuda)
{
    auto* b = new TButton(Padre, Texto);
    b->setObjectName(QLatin1String(Nombre));
    b->setToolTip(Ayuda);
    return b;
}

TCheckBox* CasillaZNE(QWidget* Padre, const char* Nombre, const QString& Texto, const QString& Ayuda = {})
{
    auto* c = new TCheckBox(Padre, Texto);
    c->setObjectName(QLatin1String(Nombre));
    c->setToolTip(Ayuda);
    c->setChecked(true);
    return c;
}
} // namespace

TfODETCZNE::TfODETCZNE(QWidget* parent, TXOQDatabase* Database) : TForm(parent)
{
    SetName(QStringLiteral("fODETCZNE"));
    SetCaption(Titulo());
    m_db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);
    new QVBoxLayout(this);
    CrearFiltros();
    CrearRejilla();
    CrearTotales();
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    SetFormDimensionStd(this, {});
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    EditDesdeFecha->setFocus();
    DoCreate();
}

TfODETCZNE::~TfODETCZNE()
{
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

void TfODETCZNE::CrearFiltros()
{
    auto* barra = new QHBoxLayout;
    static_cast<QVBoxLayout*>(layout())->addLayout(barra);
    // The five years up to the end of the current month.
    const QDate hasta = UltimoDiaMes(Reloj::Hoy());
    EditDesdeFecha = new TEdit(this);
    EditDesdeFecha->setObjectName(QStringLiteral("EditDesdeFecha"));
    EditDesdeFecha->SetText(hasta.addDays(-1825).toString(QStringLiteral("dd/MM/yyyy")));
    EditHastaFecha = new TEdit(this);
    EditHastaFecha->setObjectName(QStringLiteral("EditHastaFecha"));
    EditHastaFecha->SetText(hasta.toString(QStringLiteral("dd/MM/yyyy")));
    barra->addWidget(new QLabel(QStringLiteral("Desde Fecha"), this));
    barra->addWidget(EditDesdeFecha);
    barra->addWidget(new QLabel(QStringLiteral("Hasta"), this));
    barra->addWidget(EditHastaFecha);

    auto* estados = new QGroupBox(QStringLiteral("Estado en Varo Zud Ididuzuv"), this);
    auto* estadosLayout = new QHBoxLayout(estados);
    ActivoZNE = CasillaZNE(estados, "ActivoZNE", QStringLiteral("Activo en ZNE"),
                           QStringLiteral("Envía y recibe documentos a traves de la plataforma Varo Zud Ididuzuv"));
    PasivoZNE = CasillaZNE(estados, "PasivoZNE", QStringLiteral("Pasivo en ZNE"),
                           QStringLiteral("Tiene un ERP perteneciente a Zove pero no esta dado de alta en Varo Zud "
                                          "Ididuzuv"));
    NoTieneZNE = CasillaZNE(estados, "NoTieneZNE", QStringLiteral("No tiene ZNE"),
                            QStringLiteral("No pertenece a Varo Zud Ididuzuv"));
    auto* relaciones = new QGroupBox(QStringLiteral("Relación"), this);
    auto* relacionesLayout = new QHBoxLayout(relaciones);
    Clientes = CasillaZNE(relaciones, "Clientes", QStringLiteral("Clientes"));
    Proveedores = CasillaZNE(relaciones, "Proveedores", QStringLiteral("Proveedores"));
    for (TCheckBox* c : {ActivoZNE, PasivoZNE, NoTieneZNE})
        estadosLayout->addWidget(c);
    for (TCheckBox* c : {Clientes, Proveedores})
        relacionesLayout->addWidget(c);
    barra->addWidget(estados);
    barra->addWidget(relaciones);

    pbTotales = BotonZNE(this, "pbTotales", QStringLiteral("Totales"), QStringLiteral("Activar/Desactivar Totales"));
    pbTotales->setCheckable(true);
    pbAplicar = BotonZNE(this, "pbAplicar", QStringLiteral("Aplicar"), QStringLiteral("Aplicar el rango seleccionado"));
    pbImprimir =
        BotonZNE(this, "pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Listado Programable de la consulta actual"));
    pbSalir = BotonZNE(this, "pbSalir", QStringLiteral("&Salir"), QStringLiteral("Salir"));
    for (TButton* b : {pbTotales, pbAplicar, pbImprimir, pbSalir})
        barra->addWidget(b);
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    for (TCheckBox* c : {ActivoZNE, PasivoZNE, NoTieneZNE, Clientes, Proveedores})
        connect(c, &QCheckBox::clicked, this, [this] { FiltradoClick(); });
}

void TfODETCZNE::CrearRejilla()
{
    ClientDataSet1 = new TDatosConsulta(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    ClientDataSet1->OnFilterRecord = [this](TDataSet* Datos, bool& Acepta) { Acepta = FilaVisible(Datos); };
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(ClientDataSet1);
    Ordenar({}, {}, false);
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, ColumnasCamposMemoria(kCamposRelacionZNE));
    DBGrid1->setItemDelegate(new TDelegadoColores(DBGrid1, [this](const QModelIndex& Celda) { return ColorCelda(Celda); }));
    DBGrid1->OnTitleClick = [this](TColumn* Columna) { DBGrid1TitleClick(Columna->Index()); };
    TOpcionesFiltroRejilla opciones;
    opciones.TeclasPorValor = true;
    auto entradas = EntradasFiltroRejilla(this, opciones);
    entradas.removeLast(); // no layout restore in this window's menu
    CrearMenuRejilla(this, DBGrid1, entradas);
    layout()->addWidget(DBGrid1);
}

void TfODETCZNE::CrearTotales()
{
    auto* rejilla = new QGridLayout;
    static_cast<QVBoxLayout*>(layout())->addLayout(rejilla);
    const char* const columnas[] = {"Relaciones", "Pedidos", "Albaranes", "Facturas", "Total Documentos"};
    const char* const filas[] = {"Total Activos en ZNE", "Total Pasivos en ZNE", "Total No tienen ZNE", "Total General"};
    const char* const nombres[] = {"Verde", "Ambar", "Rojo", "General"};
    for (int c = 0; c < kColumnasTotales; ++c)
        rejilla->addWidget(new QLabel(QString::fromUtf8(columnas[c]), this), 0, c + 1);
    for (int f = 0; f < kFilasTotales; ++f) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(filas[f]), this), f + 1, 0);
        for (int c = 0; c < kColumnasTotales; ++c) {
            auto* panel = new TLabel(this);
            panel->setObjectName(QStringLiteral("Total%1%2").arg(QLatin1String(nombres[f])).arg(c));
            panel->setFrameShape(QFrame::Panel);
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            panel->setMinimumWidth(70);
            rejilla->addWidget(panel, f + 1, c + 1);
            Totales[f][c] = panel;
        }
    }
}

void TfODETCZNE::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F9 && e->modifiers() == Qt::NoModifier) {
        pbAplicarClick();
        return;
    }
    TForm::keyPressEvent(e);
}

// A row passes when the boxes of its state and of its relation are ticked.
bool TfODETCZNE::FilaVisible(TDataSet* Datos) const
{
    const int rango = Datos->FieldByName(QStringLiteral("ColorZNE"))->AsInteger();
    const TCheckBox* estado = rango == 3 ? ActivoZNE : rango == 2 ? PasivoZNE : NoTieneZNE;
    const bool cliente = Datos->FieldByName(QStringLiteral("Relacion"))->AsString() == QLatin1String("Cliente");
    return estado->isChecked() && (cliente ? Clientes : Proveedores)->isChecked();
}

bool TfODETCZNE::ValidarFiltros()
{
    if (!EsFechaValida(EditDesdeFecha->Text(), QStringLiteral("Desde Fecha")) ||
        !EsFechaValida(EditHastaFecha->Text(), QStringLiteral("Hasta Fecha")))
        return false;
    if (!Clientes->isChecked() && !Proveedores->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Relación!"));
        return false;
    }
    if (!ActivoZNE->isChecked() && !PasivoZNE->isChecked() && !NoTieneZNE->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos un Estado ZNE!"));
        return false;
    }
    return true;
}

// A failed query ends with its message and an empty list: it is not run again by itself.
void TfODETCZNE::ConsultarRelaciones()
{
    if (!ValidarFiltros())
        return;
    TCursorEspera espera;
    m_consultado = true;
    m_filas.clear();
    QList<TRelacionZNE> relaciones;
    QString error;
    if (!m_db) {
        error = QStringLiteral("No hay una empresa abierta");
    } else {
        ConsultarRelacionesZNE(m_db->Conexion(), TextoAFechaHora(EditDesdeFecha->Text()).date(),
                               TextoAFechaHora(EditHastaFecha->Text()).date(), relaciones, error);
    }
    for (const TRelacionZNE& r : relaciones)
        m_filas.append({r.Relacion, r.Codigo, r.Nombre, r.CIF, r.EstadoZNE,
                        r.FechaEstadoZNE.isValid() ? QVariant(r.FechaEstadoZNE) : QVariant(), r.Pedidos, r.Albaranes,
                        r.Facturas, r.Documentos(), r.ColorZNE()});
    if (!error.isEmpty())
        MensajeAviso(QStringLiteral("¡Error! Motivo: ") + error);
    // Active relations first, then by documents, then by code, all descending.
    Ordenar(QStringLiteral("PorColorYDocumentos"), {QStringLiteral("ColorZNE"), QStringLiteral("Documentos"),
                                                    QStringLiteral("Codigo")},
            true);
    ProximaOrdenacion = QStringLiteral("Ascendente");
    CalcularTotales();
}

void TfODETCZNE::Ordenar(const QString& Nombre, const QStringList& Campos, bool Descendente)
{
    QList<int> columnas;
    for (const QString& campo : Campos)
        columnas << IndiceCampoMemoria(kCamposRelacionZNE, campo);
    std::stable_sort(m_filas.begin(), m_filas.end(), [&](const TRecordValues& a, const TRecordValues& b) {
        for (int c : columnas) {
            const int orden = CompararValores(a[c], b[c]);
            if (orden != 0)
                return Descendente ? orden > 0 : orden < 0;
        }
        return false;
    });
    NombreIndice = Nombre;
    CamposIndice = Campos.join(QLatin1Char(';'));
    const bool filtrado = ClientDataSet1->Filtered();
    ClientDataSet1->DisableControls();
    ClientDataSet1->Cargar(DefinicionCamposMemoria(kCamposRelacionZNE), m_filas);
    for (const char* campo : kCamposContados)
        ClientDataSet1->FieldByName(QLatin1String(campo))->DisplayFormat = QStringLiteral("#,###");
    ClientDataSet1->SetFiltered(filtrado || m_consultado);
    ClientDataSet1->EnableControls();
    ClientDataSet1->First();
}

// A title click orders by that column then by code and relation, up and down by turns.
void TfODETCZNE::DBGrid1TitleClick(int Columna)
{
    if (NombreIndice.isEmpty() || Columna < 0 || Columna >= DBGrid1->Columns.Count())
        return;
    const QString campo = DBGrid1->Columns[Columna]->FieldName;
    const bool ascendente = ProximaOrdenacion == QLatin1String("Ascendente");
    Ordenar(campo + (ascendente ? QStringLiteral("Ascendente") : QStringLiteral("Descendente")),
            {campo, QStringLiteral("Codigo"), QStringLiteral("Relacion")}, !ascendente);
    ProximaOrdenacion = ascendente ? QStringLiteral("Descendente") : QStringLiteral("Ascendente");
}

// With the button down, every shown row adds to the general row, and to its state's row when
// that state's box is ticked; with it up every panel is blank.
void TfODETCZNE::CalcularTotales()
{
    qint64 sumas[kFilasTotales][kColumnasTotales] = {};
    if (pbTotales->isChecked() && ClientDataSet1->Active()) {
        const TCheckBox* casillas[] = {ActivoZNE, PasivoZNE, NoTieneZNE};
        ClientDataSet1->DisableControls();
        for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next()) {
            const int fila = 3 - ClientDataSet1->FieldByName(QStringLiteral("ColorZNE"))->AsInteger();
            qint64 valores[kColumnasTotales] = {1};
            for (int c = 1; c < kColumnasTotales; ++c)
                valores[c] = ClientDataSet1->FieldByName(QLatin1String(kCamposContados[c - 1]))->AsInteger();
            for (int c = 0; c < kColumnasTotales; ++c) {
                sumas[3][c] += valores[c];
                if (fila >= 0 && fila < 3 && casillas[fila]->isChecked())
                    sumas[fila][c] += valores[c];
            }
        }
        ClientDataSet1->First();
        ClientDataSet1->EnableControls();
    }
    for (int f = 0; f < kFilasTotales; ++f)
        for (int c = 0; c < kColumnasTotales; ++c)
            Totales[f][c]->setText(TextoTotalZNE(sumas[f][c]));
}

QColor TfODETCZNE::ColorCelda(const QModelIndex& Celda) const
{
    const int fila = Celda.isValid() ? DBGrid1->FilaDataSet(Celda.row()) : -1;
    const TField* campo = ClientDataSet1->FindField(QStringLiteral("ColorZNE"));
    if (fila < 0 || !campo)
        return {};
    const int rango = ClientDataSet1->RowValue(fila, campo->Index()).toInt();
    return QColorDeTColor(TemaAplicacion().GetBetterColor(ColorRangoZNE(rango)), DBGrid1->palette());
}

void TfODETCZNE::pbAplicarClick(QObject*) { ConsultarRelaciones(); }

void TfODETCZNE::pbTotalesClick(QObject*) { ConsultarRelaciones(); }

void TfODETCZNE::FiltradoClick(QObject*)
{
    if (!ValidarFiltros())
        return;
    if (!m_consultado) {
        ConsultarRelaciones();
        return;
    }
    ClientDataSet1->Refilter();
    CalcularTotales();
}

void TfODETCZNE::pbImprimirClick(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->ListadoProgramableDataSet(ClientDataSet1, QStringLiteral("C.ZNE"),
                                               QStringLiteral("Consulta de Relaciones ZNE"));
}

void TfODETCZNE::FiltrarRegistros1Click(QObject*)
{
    FiltrarRegistros(static_cast<TDataSet*>(ClientDataSet1));
    CalcularTotales();
}

void TfODETCZNE::FiltrarRegistrosporValorClick(QObject* Sender)
{
    if (::FiltrarRegistrosporValorClick(Sender, DBGrid1))
        ConsultarRelaciones();
}

void TfODETCZNE::CancelarFiltros1Click(QObject*)
{
    ClientDataSet1->SetFilter(QString());
    ClientDataSet1->SetFiltered(false);
    ConsultarRelaciones();
}

void TfODETCZNE::pbSalirClick(QObject*) { Close(); }
