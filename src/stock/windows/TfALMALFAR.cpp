/*
 * Prints article cards from two temporary tables, one with a header row per article and one with
 * its specification lines. The header's columns are taken from the table definitions at run time,
 * so InsertarCoincidentes matches values to columns by name. Listar reads articles and
 * specifications from the warehouse module's connection, writes both tables through the general
 * one and then passes the pair to the print engine. The static members bring in a range and the
 * wish to print at once from the code that opens the window.
 */
#include "stock/windows/TfALMALFAR.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>

const QString TfALMALFAR::kTipoDocumento = QStringLiteral("Ficha Articulo");
// Shared by all windows of this class and read in the constructor, so they have to be set before
// the window is created. They are read without being cleared and keep their values for the next
// window.
QString TfALMALFAR::DesdeArticuloFicha;
QString TfALMALFAR::HastaArticuloFicha;
bool TfALMALFAR::ImpresionDirecta = false;

namespace
{
// The primary key is the article with Linea and LineaMemo, so each line of an article needs its
// own pair of numbers; Listar sees to that with its odd and even numbering.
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
        // Only the field declarations are taken, each from its /C/ on: a line abc/C/1/Codigo would
        // go in as /C/1/Codigo. Other lines are dropped, and the key on Codigo is added at the
        // end.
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
    // A column also given in extra is passed over here, so the INSERT does not name it twice and
    // the value in extra wins.
    for (int i = 0; i < nombres.size(); ++i)
        if (columnasTabla.contains(nombres[i], Qt::CaseInsensitive) && !extra.contains(nombres[i])) {
            columnas << nombres[i];
            valores << fila[i];
        }
    // Entries of extra for which the table has no column are left out without an error.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        if (columnasTabla.contains(it.key(), Qt::CaseInsensitive)) {
            columnas << it.key();
            valores << it.value();
        }
    // columnas and valores grow together, so the nth question mark gets the value of the nth
    // column.
    const TSqlResult r = c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(tabla, columnas.join(QStringLiteral(", ")),
                                            QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                   valores);
    // The error is shown here, so callers only have to stop when they get false.
    if (!r.ok)
        MensajeAviso(r.error);
    return r.ok;
}

// The condition is false for every row, so the query brings the column names and no data.
QStringList ColumnasTabla(TSqlConnection& c, const QString& tabla)
{
    const TSqlResult r = c.Execute(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabla));
    QStringList nombres;
    for (const TSqlColumn& col : r.columns)
        nombres << col.name;
    return nombres;
}

// The names keep the order of the result's columns, so the position of a name is also that of its
// value in each row.
QStringList Nombres(const TSqlResult& r)
{
    QStringList n;
    for (const TSqlColumn& col : r.columns)
        n << col.name;
    return n;
}
} // namespace

TfALMALFAR::TfALMALFAR(QWidget* parent, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fALMALFAR"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    edit(EditDesdeArticulo, "EditDesdeArticulo", QStringLiteral("Desde Artículo"), {}, 30);
    edit(EditHastaArticulo, "EditHastaArticulo", QStringLiteral("Hasta Artículo"), QString(30, QLatin1Char('z')), 30);
    CargarFormatos(&m_almacen->Conexion(), kTipoDocumento);
    Completar(false);
    // One end given is enough for both to replace the defaults, so a caller who sets a range has
    // to give both ends.
    if (!DesdeArticuloFicha.isEmpty() || !HastaArticuloFicha.isEmpty()) {
        EditDesdeArticulo->SetText(DesdeArticuloFicha);
        EditHastaArticulo->SetText(HastaArticuloFicha);
    }
    // Asked to print at once: no preview, no dialogs, and the window goes.
    if (ImpresionDirecta)
        ListarAlAbrir();
}

void TfALMALFAR::Listar()
{
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido(), ImpresionDirecta);
    m_listados = 0;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TSqlConnection& empresa = m_almacen->Conexion();
    // Drops both tables when Listar returns, unless ConservarTemporales is set; they have to last
    // until the printing below is done.
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), DeclaracionCabecera());
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), QString::fromLatin1(kLineas));
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    // Read once ahead of the loop, since every insert needs them and the tables do not change
    // shape.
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
    // The match ignores case and is tied to both ends of the name, so a longer name that merely
    // contains codigo is not taken.
    const int codigo = nombres.indexOf(QRegularExpression(QStringLiteral("^codigo$"), QRegularExpression::CaseInsensitiveOption));
    // The names are sent in this order and the answers are put back by the same positions, so the
    // order matters for both.
    static const QStringList kResponsabilidad{"RealizadoPor", "FechaRealizacion", "AprobadoPor", "FechaAprobacion",
                                              "NombreRealizadoPor", "NombreAprobadoPor"};
    EscapePulsado = false;
    for (const QVector<QVariant>& a : articulos.rows) {
        // Lets a press of Esc be handled while the loop runs. The test comes between articles, so
        // a card is not cut off halfway by it.
        QApplication::processEvents(QEventLoop::AllEvents);
        if (EscapePulsado) {
            MensajeAviso(QStringLiteral("Proceso cancelado por el usuario"));
            return;
        }
        const QString clave = a[codigo].toString();
        QVariantMap responsables;
        if (ModuloDatos) {
            // The record's key is the code followed by a bar: article A10 is asked for as A10|.
            const QVariantList r = ModuloDatos->MirarRegistroResponsabilidad(
                QStringLiteral("ARTICULO"), clave + QLatin1Char('|'), kResponsabilidad.join(QLatin1Char(';')));
            // Also limited by the length of the answer, so a short or empty one leaves the
            // remaining names out.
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
        // Counts an article once its header and all its lines are in.
        ++m_listados;
    }
    // The key names have to agree with the primary indexes declared for the two tables, so a
    // change of key goes in both places.
    ImprimirListado(ImpresoraIncondicional,
                    {m_cabecera, m_lineas, QStringLiteral("CodigoArticulo;Linea;LineaMemo"), QStringLiteral("Codigo")});
}
