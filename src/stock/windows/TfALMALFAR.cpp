#include "stock/windows/TfALMALFAR.h"

#include "core/dialogs/PieListado.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

const QString TfALMALFAR::kTipoDocumento = QStringLiteral("Ficha Articulo");
QString TfALMALFAR::DesdeArticuloFicha;
QString TfALMALFAR::HastaArticuloFicha;
bool TfALMALFAR::ImpresionDirecta = false;

namespace
{
const char* const kLineas = "Tabla Temporal 1\r\n"
                            "/C/1/CodigoArticulo/ftString/30/*\r\n/C/2/Linea/ftSmallint/0/*\r\n"
                            "/C/3/LineaMemo/ftSmallint/0/*\r\n/C/4/CodigoEspecificacion/ftString/30/\r\n"
                            "/C/5/Descripcion/ftString/100/\r\n/C/6/DescripcionAmpliada/ftMemo/0/\r\n"
                            "/C/7/Valor/ftMemo/0/\r\n/C/8/ClavePictograma/ftString/136/\r\n"
                            "/C/9/ValorAmpliado/ftMemo/0/\r\n/I/1/<Primary>/CodigoArticulo;Linea;LineaMemo\r\n";

// The card's header: the article's own columns, as the table definitions give them.
QString DeclaracionCabecera()
{
    const QString script = GetScriptCfgTabla(
        QStringLiteral("ARTICULO"), GetArchivoCfgEstandar(QFileInfo(RutaArchivoDATABASETXT()).absolutePath()),
        QStringLiteral(",Campos,"));
    QString declaracion = QStringLiteral("Tabla Temporal\r\n");
    for (const QString& linea : script.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int c = linea.indexOf(QLatin1String("/C/"));
        if (c >= 0)
            declaracion += linea.mid(c) + QStringLiteral("\r\n");
    }
    return declaracion + QStringLiteral("/I/1/<Primary>/Codigo\r\n");
}

// Inserts the columns of `fila` (named by `nombres`) that the table has.
bool InsertarCoincidentes(TSqlConnection& c, const QString& tabla, const QStringList& columnasTabla,
                          const QStringList& nombres, const QVector<QVariant>& fila, const QVariantMap& extra = {})
{
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < nombres.size(); ++i)
        if (columnasTabla.contains(nombres[i], Qt::CaseInsensitive) && !extra.contains(nombres[i])) {
            columnas << nombres[i];
            valores << fila[i];
        }
    for (auto it = extra.begin(); it != extra.end(); ++it)
        if (columnasTabla.contains(it.key(), Qt::CaseInsensitive)) {
            columnas << it.key();
            valores << it.value();
        }
    const TSqlResult r = c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(tabla, columnas.join(QStringLiteral(", ")),
                                            QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                   valores);
    if (!r.ok)
        MensajeAviso(r.error);
    return r.ok;
}

QStringList ColumnasTabla(TSqlConnection& c, const QString& tabla)
{
    const TSqlResult r = c.Execute(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabla));
    QStringList nombres;
    for (const TSqlColumn& col : r.columns)
        nombres << col.name;
    return nombres;
}

QStringList Nombres(const TSqlResult& r)
{
    QStringList n;
    for (const TSqlColumn& col : r.columns)
        n << col.name;
    return n;
}
} // namespace

TfALMALFAR::TfALMALFAR(QWidget* parent, TMDAlmacen* Almacen)
    : TForm(parent), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    SetName(QStringLiteral("fALMALFAR"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EditFormatoImpreso = new TComboBox(this);
    EditFormatoImpreso->SetName(QStringLiteral("EditFormatoImpreso"));
    EditFormatoImpreso->SetStyle(csDropDownList);
    campos->addRow(QStringLiteral("Formato del Impreso"), EditFormatoImpreso);
    EditDesdeArticulo = new TEdit(this);
    EditDesdeArticulo->SetName(QStringLiteral("EditDesdeArticulo"));
    EditDesdeArticulo->setMaxLength(30);
    EditHastaArticulo = new TEdit(this);
    EditHastaArticulo->SetName(QStringLiteral("EditHastaArticulo"));
    EditHastaArticulo->setMaxLength(30);
    EditHastaArticulo->SetText(QString(30, QLatin1Char('z')));
    campos->addRow(QStringLiteral("Desde Artículo"), EditDesdeArticulo);
    campos->addRow(QStringLiteral("Hasta Artículo"), EditHastaArticulo);
    layout->addLayout(campos);
    const TPieListado pie = CrearPieListado(this, layout, [this] { pbListarClick(); }, [this] { pbSalirClick(); });
    VisualizacionPrevia = pie.VisualizacionPrevia;
    pbListar = pie.pbListar;
    pbSalir = pie.pbSalir;
    const TSqlResult r = m_almacen->Conexion().Execute(
        QStringLiteral("SELECT Codigo, Descripcion FROM IMPRESO WHERE TipoDocumento = ? ORDER BY TipoDocumento, Codigo"),
        {kTipoDocumento});
    QStringList descripciones;
    for (const auto& fila : r.rows) {
        m_codigos << fila.value(0).toString();
        descripciones << fila.value(1).toString();
    }
    EditFormatoImpreso->SetItems(descripciones);
    EditFormatoImpreso->SetItemIndex(m_codigos.isEmpty() ? -1 : 0);
    OnCloseQuery = [this](QObject*, bool& CanClose) { CanClose = !Listando; };
    OnClose = [](QObject*, TCloseAction& Action) {
        ImpresionDirecta = false;
        Action = TCloseAction::caFree;
    };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
    if (!DesdeArticuloFicha.isEmpty() || !HastaArticuloFicha.isEmpty()) {
        EditDesdeArticulo->SetText(DesdeArticuloFicha);
        EditHastaArticulo->SetText(HastaArticuloFicha);
    }
    // Asked to print at once: no preview, no dialogs, and the window goes.
    if (ImpresionDirecta) {
        VisualizacionPrevia->setChecked(false);
        QTimer::singleShot(0, this, [this] {
            pbListarClick();
            Close();
        });
    }
}

TfALMALFAR::~TfALMALFAR() { DoDestroy(); }

void TfALMALFAR::pbSalirClick(QObject*) { Close(); }

void TfALMALFAR::pbListarClick(QObject*)
{
    if (Listando)
        return;
    const int formato = EditFormatoImpreso->ItemIndex();
    if (formato < 0 || formato >= m_codigos.size()) {
        MensajeAviso(QStringLiteral("¡Debe definir el Formato del Impreso"));
        return;
    }
    Listando = true;
    TCursorEspera espera;
    PrevisualizarImpreso = VisualizacionPrevia->isChecked();
    CodigoImpresoSeleccionado = m_codigos.at(formato);
    ImpresionSinDialogo = ImpresionDirecta;
    try {
        Listar();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    Listando = false;
}

void TfALMALFAR::Listar()
{
    m_listados = 0;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TSqlConnection& empresa = m_almacen->Conexion();
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), DeclaracionCabecera());
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), QString::fromLatin1(kLineas));
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    const QStringList columnasCabecera = ColumnasTabla(general, m_cabecera);
    const QStringList columnasLineas = ColumnasTabla(general, m_lineas);
    const TSqlResult articulos = empresa.Execute(
        QStringLiteral("SELECT * FROM ARTICULO WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
        {EditDesdeArticulo->Text(), EditHastaArticulo->Text()});
    if (!articulos.ok) {
        MensajeAviso(articulos.error);
        return;
    }
    const QStringList nombres = Nombres(articulos);
    const int codigo = nombres.indexOf(QRegularExpression(QStringLiteral("^codigo$"), QRegularExpression::CaseInsensitiveOption));
    static const QStringList kResponsabilidad{"RealizadoPor", "FechaRealizacion", "AprobadoPor", "FechaAprobacion",
                                              "NombreRealizadoPor", "NombreAprobadoPor"};
    EscapePulsado = false;
    for (const QVector<QVariant>& a : articulos.rows) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (EscapePulsado) {
            MensajeAviso(QStringLiteral("Proceso cancelado por el usuario"));
            return;
        }
        const QString clave = a[codigo].toString();
        QVariantMap responsables;
        if (ModuloDatos) {
            const QVariantList r = ModuloDatos->MirarRegistroResponsabilidad(
                QStringLiteral("ARTICULO"), clave + QLatin1Char('|'), kResponsabilidad.join(QLatin1Char(';')));
            for (int i = 0; i < kResponsabilidad.size() && i < r.size(); ++i)
                responsables.insert(kResponsabilidad[i], r[i]);
        }
        if (!InsertarCoincidentes(general, m_cabecera, columnasCabecera, nombres, a, responsables))
            return;
        const TSqlResult specs = empresa.Execute(
            QStringLiteral("SELECT * FROM SPECTECD WHERE NombreTabla = 'ARTICULO' AND ClaveTabla = ? ORDER BY Linea"),
            {clave});
        const QStringList nombresSpec = Nombres(specs);
        int k = 0;
        // Each specification is followed by a blank line.
        for (const QVector<QVariant>& s : specs.rows) {
            ++k;
            if (!InsertarCoincidentes(general, m_lineas, columnasLineas, nombresSpec, s,
                                      {{QStringLiteral("CodigoArticulo"), clave}, {QStringLiteral("Linea"), 2 * k - 1},
                                       {QStringLiteral("LineaMemo"), 0}}) ||
                !InsertarCoincidentes(general, m_lineas, columnasLineas, {}, {},
                                      {{QStringLiteral("CodigoArticulo"), clave}, {QStringLiteral("Linea"), 2 * k},
                                       {QStringLiteral("LineaMemo"), 0}}))
                return;
        }
        ++m_listados;
    }
    auto motor = std::make_unique<TfGENELIMP>();
    motor->ImpresoraIncondicional = ImpresoraIncondicional;
    motor->Temporal->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
    motor->Temporal->SetTableName(m_cabecera);
    motor->LTemporal->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
    motor->LTemporal->SetTableName(m_lineas);
    motor->LTemporal->SetIndexFieldNames(QStringLiteral("CodigoArticulo;Linea;LineaMemo"));
    motor->LTemporal->SetMasterFields(QStringLiteral("Codigo"));
    motor->ImprimirDocumento();
    motor->Temporal->Close();
    motor->LTemporal->Close();
}
