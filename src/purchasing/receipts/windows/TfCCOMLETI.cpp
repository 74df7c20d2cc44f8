/*
 * Prints labels for received lines in stages: TEtiquetasRecepcion computes the rows, each row is
 * stored with its symbol pictures in a temporary table, and ImprimirListado prints that table. The
 * selection comes from the entries in m_lista or, when there are none, from the typed ranges.
 * RangoEtiquetasRecepcion carries an opener's ranges into the constructor, so it must be filled
 * before the window is created. During a run Esc sets m_cancelar, which the row computation polls
 * through its Cancelado callback.
 */
#include "purchasing/receipts/windows/TfCCOMLETI.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/CodigosMatriciales.h"
#include "print/ImpresionListado.h"
#include "purchasing/receipts/EtiquetasRecepcion.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "stock/TablasListado.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFormLayout>
#include <QKeyEvent>

QStringList TfCCOMLETI::RangoEtiquetasRecepcion;

namespace
{
// Names the user's stored label list; reading it and editing it must use the same name.
const QString kLista = QStringLiteral("Etiqueta Recepcion");

// The symbol of a code as PNG bytes, drawn in memory; null when there is no code or it cannot
// be encoded.
QVariant SimboloPng(const QString& Codigo)
{
    if (Codigo.isEmpty())
        return {};
    const QImage simbolo = SimboloDataMatrix(Codigo);
    if (simbolo.isNull())
        return {};
    // The buffer writes into this array, so the array is declared first and outlives it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!simbolo.save(&buffer, "PNG"))
        return {};
    return png;
}
} // namespace

TfCCOMLETI::TfCCOMLETI(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fCCOMLETI"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    edit(DesdeRegistro, "DesdeRegistro", QStringLiteral("Desde Registro"), QStringLiteral("0"), 9);
    edit(HastaRegistro, "HastaRegistro", QStringLiteral("Hasta Registro"), QStringLiteral("999999999"), 9);
    edit(DesdeLinea, "DesdeLinea", QStringLiteral("Desde Línea"), QStringLiteral("0"), 4);
    edit(HastaLinea, "HastaLinea", QStringLiteral("Hasta Línea"), QStringLiteral("9999"), 4);
    edit(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 30);
    edit(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta Artículo"), QString(30, QLatin1Char('z')), 30);
    NumeroCopias = new TComboBox(this);
    NumeroCopias->SetName(QStringLiteral("NumeroCopias"));
    // Editable, so that a number can be typed beside the listed 1 and the two named modes;
    // DatosCorrectos tests what was typed.
    NumeroCopias->SetStyle(csDropDown);
    NumeroCopias->SetItems(
        {QStringLiteral("1"), TEtiquetasRecepcion::kPorCantidad, TEtiquetasRecepcion::kPorCantidadUnitaria});
    NumeroCopias->SetItemIndex(0);
    Campos()->addRow(QStringLiteral("Nº Copias"), NumeroCopias);
    NumeroTarifa = new TComboBox(this);
    NumeroTarifa->SetName(QStringLiteral("NumeroTarifa"));
    NumeroTarifa->SetStyle(csDropDownList);
    Campos()->addRow(QStringLiteral("Tarifa de venta"), NumeroTarifa);
    pbSeleccionar_PorRangos = new TButton(this, QStringLiteral("Selección por Rangos"));
    pbSeleccionar_PorRangos->SetName(QStringLiteral("pbSeleccionar_PorRangos"));
    connect(pbSeleccionar_PorRangos, &QPushButton::clicked, this, [this] { pbSeleccionar_PorRangosClick(); });
    Campos()->addRow(pbSeleccionar_PorRangos);
    Opcion(ClasificadoPorArticulo, "ClasificadoPorArticulo", QStringLiteral("Clasificado por Artículo"), false);
    TSqlConnection* empresa = fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr;
    CargarFormatos(empresa, TEtiquetasRecepcion::kTipoDocumento);
    if (empresa) {
        QStringList tarifas;
        const TSqlResult r = empresa->Execute(QStringLiteral("SELECT DISTINCT NumeroTarifa FROM TARIFA ORDER BY 1"));
        for (const auto& f : r.rows)
            tarifas << f.value(0).toString();
        NumeroTarifa->SetItems(tarifas);
        // The query sorts by its first column, so index 0 preselects the first tariff; -1 leaves
        // the combo without a choice when there are no tariffs.
        NumeroTarifa->SetItemIndex(tarifas.isEmpty() ? -1 : 0);
    }
    // Called even with an empty text, because LeerLista also sets the colour of the range button.
    // The button must therefore exist by now.
    LeerLista(ModuloDatos ? ModuloDatos->GestionSeleccionRangos(kLista, QString(), QString()) : QString());
    ClasificadoPorArticulo->SetChecked(!m_lista.isEmpty());
    // The order is that of the list AbrirParaRegistro builds: receipt, line and article, each as
    // from and to. One receipt text that is not empty is enough for the six to be applied.
    if (RangoEtiquetasRecepcion.size() >= 6 &&
        (!RangoEtiquetasRecepcion[0].isEmpty() || !RangoEtiquetasRecepcion[1].isEmpty())) {
        TEdit* const campos[] = {DesdeRegistro, HastaRegistro, DesdeLinea, HastaLinea, DesdeArticulo, HastaArticulo};
        for (int i = 0; i < 6; ++i)
            campos[i]->SetText(RangoEtiquetasRecepcion[i]);
        RangoEtiquetasRecepcion.clear();
    }
    Completar(true);
}

void TfCCOMLETI::AbrirParaRegistro(int NumeroRegistro, int Linea, const QString& Articulo)
{
    if (NumeroRegistro == 0)
        return;
    const QString numero = QString::number(NumeroRegistro);
    RangoEtiquetasRecepcion = {numero, numero, QStringLiteral("0"), QStringLiteral("9999"), QString(),
                               QString(30, QLatin1Char('z'))};
    // With a stored label list the question about the line is skipped, since Listar would take the
    // list and ignore the typed ranges.
    const bool sinLista =
        !ModuloDatos || ModuloDatos->GestionSeleccionRangos(kLista, QString(), QString()).trimmed().isEmpty();
    if (Linea != 0 && sinLista && Confirmado(QStringLiteral("¿Desea emitir solo las etiquetas de la línea indicada?"))) {
        RangoEtiquetasRecepcion[2] = RangoEtiquetasRecepcion[3] = QString::number(Linea);
        RangoEtiquetasRecepcion[4] = RangoEtiquetasRecepcion[5] = Articulo;
    }
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Titulo())) {
        // The ranges are already filled at this point, so a refusal has to empty them, or the next
        // window would open with them.
        RangoEtiquetasRecepcion.clear();
        return;
    }
    TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCCOMLETI"));
    if (ventana)
        ventana->show();
    // Covers the case in which no window was created and the constructor could not clear the
    // ranges.
    RangoEtiquetasRecepcion.clear();
}

// The range button is red while a list decides what is printed.
void TfCCOMLETI::LeerLista(const QString& Texto)
{
    m_lista.clear();
    // Splitting at the line feed and trimming also takes off the carriage return of a CRLF text,
    // so both line endings are read. Blank lines give no entry.
    for (const QString& linea : Texto.split(QLatin1Char('\n'))) {
        if (!linea.trimmed().isEmpty())
            m_lista << linea.trimmed();
    }
    QPalette p = pbSeleccionar_PorRangos->palette();
    p.setColor(QPalette::ButtonText, m_lista.isEmpty() ? palette().color(QPalette::WindowText) : QColor(Qt::red));
    pbSeleccionar_PorRangos->setPalette(p);
}

void TfCCOMLETI::pbSeleccionar_PorRangosClick(QObject*)
{
    if (!ModuloDatos)
        return;
    // The options go as one "Name=Value" entry a line. The seven fields stand in the order in
    // which Listar fills its own selection from the controls, with the copies last.
    const QString opciones =
        QStringList{QStringLiteral("Titulo=Seleccion de Rangos de Etiquetas de Recepción"), QStringLiteral("NumeroCampos=7"),
                    QStringLiteral("Formato=0,0,540,0"),
                    QStringLiteral("DefinicionCampos=DesdeRegistro,ftInteger,0;HastaRegistro,ftInteger,0;DesdeLinea,"
                                   "ftInteger,0;HastaLinea,ftInteger,0;DesdeArticulo,ftString,30;HastaArticulo,ftString,"
                                   "30;NumeroCopias,ftInteger,0;")}
            .join(kCRLF);
    LeerLista(ModuloDatos->MantenimientoSeleccionRangos(kLista, opciones, m_lista.join(kCRLF)));
}

// The format and the copies are always checked; the ranges stop at their first fault.
bool TfCCOMLETI::DatosCorrectos()
{
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    const bool rangos = EnterosValidos({{DesdeRegistro, "Desde Registro"},
                                        {HastaRegistro, "Hasta Registro"},
                                        {DesdeLinea, "Desde Línea"},
                                        {HastaLinea, "Hasta Línea"}});
    const QString copias = NumeroCopias->Text();
    // The two named modes are compared first, because they are texts that a test for a whole
    // number is not meant for.
    const bool copiasOk = copias == TEtiquetasRecepcion::kPorCantidad ||
                          copias == TEtiquetasRecepcion::kPorCantidadUnitaria ||
                          EsEnteroValido(copias, QStringLiteral("Numero Copias"));
    return formato && rangos && copiasOk;
}

void TfCCOMLETI::Listar()
{
    // Both are reset before the first return, so a run that stops early reports 0 labels and an
    // Esc from the previous run does not cancel this one.
    m_etiquetas = 0;
    m_cancelar = false;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !fGENEINIC->Database)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido());
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Stays in scope until the method ends, past the print that reads the table.
    TTablasListado tablas(ConservarTemporal);
    m_tabla = tablas.Crear(general, Name(), QStringLiteral("Temporal"), TEtiquetasRecepcion::Declaracion());
    if (m_tabla.isEmpty())
        return;
    TEtiquetasRecepcion etiquetas(fGENEINIC->Database->Conexion());
    etiquetas.ClasificadoPorArticulo = ClasificadoPorArticulo->Checked();
    etiquetas.NumeroTarifa = NumeroTarifa->Text();
    etiquetas.Cancelado = [this] {
        // Lets pending key presses through during the run; without it Esc would not reach
        // keyPressEvent and m_cancelar could not change.
        QCoreApplication::processEvents();
        return m_cancelar;
    };
    QList<TSeleccionEtiquetas> selecciones;
    for (const QString& entrada : m_lista)
        selecciones << TSeleccionEtiquetas::DeEntrada(entrada, NumeroCopias->Text());
    // The typed ranges count as one selection, used when the list gave none.
    if (selecciones.isEmpty())
        selecciones << TSeleccionEtiquetas{DesdeRegistro->Text(), HastaRegistro->Text(), DesdeLinea->Text(),
                                           HastaLinea->Text(),    DesdeArticulo->Text(), HastaArticulo->Text(),
                                           NumeroCopias->Text()};
    // Each row is taken by value because the two symbol columns are added to it before it is
    // stored. A code without a symbol stores null there.
    for (QVariantMap fila : etiquetas.Filas(selecciones)) {
        fila["Datamatrix"] = SimboloPng(fila.value("CodigoArticulo").toString());
        fila["DatamatrixAlt"] = SimboloPng(fila.value("CodigoAlternativo").toString());
        QString error;
        // A label missing from the print would go unnoticed: the user is told and nothing prints.
        if (!InsertarFilaTabla(general, m_tabla, fila, error)) {
            // Rows stored before the failure are not printed, so they do not count as listed
            // either.
            m_etiquetas = 0;
            MensajeAviso(QStringLiteral("¡No ha sido posible grabar la etiqueta del registro %1, línea %2! Motivo: ")
                             .arg(fila.value("NumeroRegistro").toInt())
                             .arg(fila.value("Linea").toInt()) +
                         error);
            return;
        }
        ++m_etiquetas;
    }
    ImprimirListado(ImpresoraIncondicional, m_tabla);
}

// Esc while listing stops the walk; the rows gathered so far are printed.
void TfCCOMLETI::keyPressEvent(QKeyEvent* e)
{
    if (Listando && e->key() == Qt::Key_Escape) {
        m_cancelar = true;
        return;
    }
    TfListadoSeleccion::keyPressEvent(e);
}
