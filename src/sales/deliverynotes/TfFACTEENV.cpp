#include "sales/deliverynotes/TfFACTEENV.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/deliverynotes/TfFACTLEEN.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

int TfFACTEENV::EtiquetasEnvioAlbaran = 0;

namespace
{
enum { kLinea, kAlmacen, kArticulo, kDescripcion, kCantidad, kBultos };

QString Cantidad(double v) { return QLocale().toString(v, 'f', 2) + QLatin1Char(' '); }
} // namespace

TfFACTEENV::TfFACTEENV(QWidget* parent, TXOQDatabase* Database)
    : TForm(parent), m_db(Database ? Database : (fGENEINIC ? fGENEINIC->Database : nullptr))
{
    SetName(QStringLiteral("fFACTEENV"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    auto edit = [&](TEdit*& e, const char* nombre, const char* etiqueta, bool soloLectura) {
        e = new TEdit(this);
        e->SetName(QLatin1String(nombre));
        e->SetReadOnly(soloLectura);
        campos->addRow(QString::fromUtf8(etiqueta), e);
    };
    edit(EditNumeroAlbaran, "EditNumeroAlbaran", "Nº Albarán", false);
    pbAplicar = new TButton(this);
    pbAplicar->SetName(QStringLiteral("pbAplicar"));
    pbAplicar->setText(QStringLiteral("&Aplicar"));
    pbAplicar->setToolTip(QStringLiteral("Aplicar el rango seleccionado"));
    campos->addRow(pbAplicar);
    edit(Fecha, "Fecha", "Fecha", true);
    edit(CodigoCliente, "CodigoCliente", "Cliente", true);
    edit(Nombre, "Nombre", "", true);
    edit(SuPedido, "SuPedido", "Su Pedido", true);
    edit(TipoEmbalaje, "TipoEmbalaje", "T.Embalaje", true);
    edit(PesoNeto, "PesoNeto", "P.Neto", true);
    edit(PesoBruto, "PesoBruto", "P.Bruto", true);
    edit(NumeroBultos, "NumeroBultos", "Nº Bultos", false);
    layout->addLayout(campos);
    LAlbaran = new QTableWidget(0, 6, this);
    LAlbaran->setObjectName(QStringLiteral("LAlbaran"));
    LAlbaran->setHorizontalHeaderLabels({QStringLiteral("Lin"), QStringLiteral("AS"), QStringLiteral("Artículo"),
                                         QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                                         QStringLiteral("Nº Bultos")});
    LAlbaran->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(LAlbaran);
    auto* totales = new QHBoxLayout;
    totales->addWidget(new TLabel(this, QStringLiteral("Totales")));
    EditTotalCantidad = new TLabel(this);
    EditTotalBultos = new TLabel(this);
    totales->addWidget(EditTotalCantidad);
    totales->addWidget(EditTotalBultos);
    layout->addLayout(totales);
    auto* botones = new QHBoxLayout;
    pbImprimir_Etiquetas = new TButton(this);
    pbImprimir_Etiquetas->setText(QStringLiteral("&Etiquetas"));
    pbImprimir_Etiquetas->setToolTip(QStringLiteral("Listar las etiquetas"));
    pbSalir = new TButton(this);
    pbSalir->setText(QStringLiteral("&Salir"));
    botones->addWidget(pbImprimir_Etiquetas);
    botones->addWidget(pbSalir);
    layout->addLayout(botones);
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbImprimir_Etiquetas, &QPushButton::clicked, this, [this] { pbImprimir_EtiquetasClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    connect(NumeroBultos, &QLineEdit::editingFinished, this, [this] { EditNumeroBultosExit(); });
    connect(LAlbaran, &QTableWidget::cellChanged, this, [this](int fila, int columna) {
        if (!m_cargando && columna == kBultos)
            GrabarBultosLinea(fila, TextoANumero(LAlbaran->item(fila, kBultos)->text()));
    });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
    if (EtiquetasEnvioAlbaran != 0) {
        EditNumeroAlbaran->SetText(QString::number(EtiquetasEnvioAlbaran));
        EtiquetasEnvioAlbaran = 0;
    }
    pbImprimir_Etiquetas->setFocus();
    CargarAlbaran();
}

TfFACTEENV::~TfFACTEENV() { DoDestroy(); }

void TfFACTEENV::pbSalirClick(QObject*) { Close(); }

void TfFACTEENV::pbAplicarClick(QObject*)
{
    if (!EsEnteroValido(EditNumeroAlbaran->Text(), QStringLiteral("Nº Albarán")))
        return;
    CargarAlbaran();
}

// The note typed, else (none typed, or no such note) the one shown stays; a window opened
// without a note shows the first one.
void TfFACTEENV::CargarAlbaran()
{
    if (!m_db)
        return;
    TSqlConnection& c = m_db->Conexion();
    int numero = 0;
    const bool tecleado = rutinas::LeerEntero(EditNumeroAlbaran->Text(), numero);
    const TSqlResult a =
        tecleado ? c.Execute(QStringLiteral("SELECT NumeroAlbaran, Fecha, CodigoCliente, Nombre, SuPedido, TipoEmbalaje, "
                                            "NumeroBultos, PesoNeto, PesoBruto FROM ALBARAN WHERE NumeroAlbaran = ?"),
                             {numero})
                 : c.Execute(QStringLiteral("SELECT NumeroAlbaran, Fecha, CodigoCliente, Nombre, SuPedido, TipoEmbalaje, "
                                            "NumeroBultos, PesoNeto, PesoBruto FROM ALBARAN ORDER BY NumeroAlbaran"));
    if (!a.ok || a.rows.isEmpty() || (!tecleado && m_albaran != 0))
        return;
    const auto& f = a.rows[0];
    m_albaran = f[0].toInt();
    Fecha->SetText(f[1].toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    CodigoCliente->SetText(f[2].toString());
    Nombre->SetText(f[3].toString());
    SuPedido->SetText(f[4].toString());
    TipoEmbalaje->SetText(f[5].toString());
    NumeroBultos->SetText(QLocale().toString(f[6].toDouble()));
    PesoNeto->SetText(QLocale().toString(f[7].toDouble(), 'f', 2));
    PesoBruto->SetText(QLocale().toString(f[8].toDouble(), 'f', 2));
    const TSqlResult l = c.Execute(QStringLiteral("SELECT Linea, CodigoAlmacenSalida, CodigoArticulo, Descripcion, Cantidad, "
                                                  "NumeroBultos FROM LALBARAN WHERE NumeroAlbaran = ? ORDER BY Linea"),
                                   {m_albaran});
    m_cargando = true;
    LAlbaran->setRowCount(l.rows.size());
    for (int i = 0; i < l.rows.size(); ++i)
        for (int k = 0; k < 6; ++k) {
            const QVariant v = l.rows[i][k];
            auto* item = new QTableWidgetItem(k >= kCantidad ? QLocale().toString(v.toDouble()) : v.toString());
            if (k != kBultos)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            LAlbaran->setItem(i, k, item);
        }
    m_cargando = false;
    if (LAlbaran->rowCount() > 0)
        LAlbaran->setCurrentCell(0, kBultos);
    TotalizarLineas();
}

void TfFACTEENV::TotalizarLineas()
{
    double cantidad = 0, bultos = 0;
    for (int i = 0; i < LAlbaran->rowCount(); ++i) {
        cantidad += TextoANumero(LAlbaran->item(i, kCantidad)->text());
        bultos += TextoANumero(LAlbaran->item(i, kBultos)->text());
    }
    EditTotalCantidad->SetCaption(Cantidad(cantidad));
    EditTotalBultos->SetCaption(Cantidad(bultos));
}

bool TfFACTEENV::GrabarBultosLinea(int Fila, double Bultos)
{
    if (m_albaran == 0 || Fila < 0 || Fila >= LAlbaran->rowCount())
        return false;
    const int linea = LAlbaran->item(Fila, kLinea)->text().toInt();
    double total = 0;
    for (int i = 0; i < LAlbaran->rowCount(); ++i)
        total += i == Fila ? Bultos : TextoANumero(LAlbaran->item(i, kBultos)->text());
    // The line and the note's total stand or fall together.
    const bool ok = EnTransaccion(m_db, [&] {
        TSqlConnection& c = m_db->Conexion();
        return c.Execute(QStringLiteral("UPDATE LALBARAN SET NumeroBultos = ? WHERE NumeroAlbaran = ? AND Linea = ?"),
                         {Bultos, m_albaran, linea})
                   .ok &&
               c.Execute(QStringLiteral("UPDATE ALBARAN SET NumeroBultos = ? WHERE NumeroAlbaran = ?"), {total, m_albaran})
                   .ok;
    });
    if (!ok) {
        MensajeAviso(QStringLiteral("¡ No se ha grabado el albarán !"));
        CargarAlbaran();
        return false;
    }
    m_cargando = true;
    LAlbaran->item(Fila, kBultos)->setText(QLocale().toString(Bultos));
    m_cargando = false;
    NumeroBultos->SetText(QLocale().toString(total));
    TotalizarLineas();
    LAlbaran->setCurrentCell(Fila, kBultos);
    return true;
}

void TfFACTEENV::EditNumeroBultosExit(QObject*)
{
    if (m_albaran == 0)
        return;
    const double bultos = TextoANumero(NumeroBultos->Text());
    const bool ok = EnTransaccion(m_db, [&] {
        return m_db->Conexion()
            .Execute(QStringLiteral("UPDATE ALBARAN SET NumeroBultos = ? WHERE NumeroAlbaran = ?"), {bultos, m_albaran})
            .ok;
    });
    if (!ok)
        MensajeAviso(QStringLiteral("¡ No se ha grabado el albarán !"));
}

TForm* TfFACTEENV::pbImprimir_EtiquetasClick(QObject*)
{
    // The listing is a program of its own: the user's right to it counts from here as from the menu.
    const bool autorizado = AccesoPrograma ? AccesoPrograma(TfFACTLEEN::Titulo())
                                           : (!ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(
                                                                  CodigoUsuarioActivo, TfFACTLEEN::Titulo()));
    if (!autorizado)
        return nullptr;
    TfFACTLEEN::EtiquetasAlbaranDesde = TfFACTLEEN::EtiquetasAlbaranHasta = m_albaran;
    auto* w = new TfFACTLEEN(parentWidget());
    w->show();
    return w;
}
