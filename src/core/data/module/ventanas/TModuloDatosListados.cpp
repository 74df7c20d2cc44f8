// Listing, printing and multiple-deletion helpers of the central data module.
#include "core/data/components/TXOQDatabase.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/helperlib/OperacionesPDF.h"
#include "platform/office/LibreOffice.h"
#include "platform/report/DestinosInforme.h"
#include "platform/report/Informe.h"
#include "platform/ui/DialogosEstandar.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QPrinter>
#include <QTreeWidget>

#include <stdexcept>

namespace
{

// The lines of a plain-text print as a dataset of one column, so the report engine pages them.
class TLineasTexto : public TDataSet
{
public:
    // The list is only stored here; the rows come into being when Open reaches InternalOpen.
    explicit TLineasTexto(const QStringList& lineas)
        : FLineas(lineas)
    {
    }

protected:
    void InternalOpen() override
    {
        // The column name must stay equal to the field name that InformeTextoPlano gives its
        // detail line, or the report would find nothing to print.
        DefineColumns({{QStringLiteral("LINEA"), ftString, 255}});
        for (const QString& linea : FLineas)
            LoadRow({linea});
    }

private:
    QStringList FLineas;
};

// The current printer, chosen first in the module's print dialog when asked; then the report
// page by page.
bool ImprimirEnImpresoraSistema(TModuloDatos& modulo, TInforme& informe, bool conDialogo)
{
    // Cancelling the dialog answers false without an exception, so the callers show no error for
    // it.
    if (conDialogo && !modulo.EjecutarDialogoImpresion(informe.Titulo))
        return false;
    // Taken after the dialog, so that a choice made there counts; without the dialog it is
    // whatever printer PrintDialog1 holds at that moment.
    QPrinter& impresora = modulo.PrintDialog1->Impresora();
    impresora.setDocName(informe.Titulo);
    // A refused job becomes an exception because ListarOutline and ImprimirTexto ignore the
    // returned value and report failures from their catch blocks.
    if (!EjecutarInforme::Imprimir(informe, impresora))
        throw std::runtime_error("la impresora no aceptó el trabajo");
    return true;
}

// The answer of a statement that returns rows: empty on failure (texts beginning "Error").
bool HayFilas(const QString& respuesta)
{
    // A failed statement counts as no rows, so a caller cannot tell an error from an empty result
    // here.
    return !respuesta.trimmed().isEmpty() && !respuesta.startsWith(QLatin1String("Error"));
}
} // namespace

// ---- Listing designer ----

void TModuloDatos::ListadoProgramableTabla(TDataSet* DataSet)
{
    if (!DataSet)
        return;
    // A plain query takes the longer way, with its checks for an open dataset and for size and
    // with a title made from its SQL. A TXOQTableDataSet is kept out of it by class name and goes
    // straight to the designer below.
    if (qobject_cast<TADOQuery*>(DataSet) && !DataSet->inherits("TXOQTableDataSet")) {
        ListadoProgramableDataSet(DataSet);
        return;
    }
    // ListadoProgramable is a callback that may be unset, in which case the request ends silently.
    if (ListadoProgramable)
        ListadoProgramable(DataSet, {}, {}, {});
}

void TModuloDatos::ListadoProgramableTablaLogica(TDataSet* Tabla, const QString& NombreTablaAlt)
{
    if (ListadoProgramable && Tabla)
        ListadoProgramable(Tabla, NombreTablaAlt, QStringLiteral("TablaLogica"), {});
}

void TModuloDatos::ListadoProgramableDataSet(TDataSet* DataSet, const QString& NombreTablaAlt,
                                             const QString& TituloListado)
{
    if (!DataSet || !DataSet->Active()) {
        MensajeInformacion(QStringLiteral("No hay registros para listar"));
        return;
    }
    // Exactly 1000 records are listed without asking; 1001 bring up the question.
    if (DataSet->RecordCount() > 1000) {
        QString respuesta;
        MensajeConfirmacion(
            QStringLiteral("El informe tiene más de 1000 registros. ¿Desea continuar?"),
            QStringLiteral("NO"), respuesta);
        // Only a literal "NO" stops the listing; an empty or different answer lets it go on. The
        // multiple deletion below is stricter and demands "SI".
        if (respuesta == QLatin1String("NO"))
            return;
    }
    QString titulo = TituloListado;
    // A title given by the caller wins. Without one, a dataset that is not a TADOQuery reaches the
    // designer with an empty title.
    if (titulo.isEmpty())
        if (auto* query = qobject_cast<TADOQuery*>(DataSet))
            titulo = QStringLiteral("Listado programable de la tabla ") +
                     TablaSentenciaSQL(query->SQL().Text());
    if (ListadoProgramable)
        ListadoProgramable(DataSet, NombreTablaAlt,
                           QStringLiteral("TablaLogica,CamposOrdenadosOFF"), titulo);
}

// ---- Plain-text prints ----

std::unique_ptr<TInforme> TModuloDatos::InformeTextoPlano(const QStringList& Lineas,
                                                          const QString& Titulo,
                                                          std::unique_ptr<TDataSet>& Datos)
{
    // The dataset is handed to the caller through Datos while the report gets just a raw pointer
    // to it. The caller must therefore keep Datos alive for as long as the report is used.
    Datos = std::make_unique<TLineasTexto>(Lineas);
    Datos->Open();
    auto informe = std::make_unique<TInforme>();
    informe->Titulo = Titulo;
    informe->SetDataSet(Datos.get());
    // A fixed-pitch font keeps the indentation of the lines as the printer's text mode did.
    const double alto = 4.5;
    // Band and field share the same height, so consecutive lines follow one another without a gap,
    // and the field spans the page width less both margins.
    TBandaInforme& detalle = informe->AgregarBanda(TTipoBanda::Detalle, alto);
    auto& linea = detalle.Agregar<TCampoInforme>(0, 0, informe->AnchoPagina -
                                                           informe->MargenIzquierdo -
                                                           informe->MargenDerecho,
                                                 alto, QStringLiteral("LINEA"));
    linea.Fuente.Nombre = QStringLiteral("Courier New");
    linea.Fuente.Tamano = 10;
    return informe;
}

// The margin is applied as blank lines above the title and as blanks on both sides of the title
// and of each text line. With "Margen=2" the result is two empty lines, the upper-case title
// between two pairs of blanks, an empty line and then the text.
QStringList TModuloDatos::LineasImprimirTexto(const QString& Texto, const QString& Titulo,
                                              const QString& Opciones)
{
    int margen = 0;
    const qsizetype p = Opciones.indexOf(QLatin1String("Margen="));
    if (p >= 0) {
        // The 7 skips the length of "Margen=", and the value ends at the next comma:
        // "Margen=5,Otra=1" leaves "5,Otra=1" and then "5". Text that is not a number, or a
        // negative one, gives a margin of 0.
        const QString valor = Opciones.mid(p + 7).section(QLatin1Char(','), 0, 0);
        bool ok = false;
        margen = qMax(0, valor.trimmed().toInt(&ok));
        if (!ok)
            margen = 0;
    }
    const QString blancos = Espacios(margen);
    QStringList lineas;
    for (int i = 0; i < margen; ++i)
        lineas << QString();
    lineas << (blancos + Titulo + blancos).toUpper() << QString();
    QString texto = Texto;
    // Line ends are unified first, so that the split sees one separator per break. Empty parts are
    // kept: blank lines survive, and a text ending in a line break yields one more blank line.
    texto.replace(kCRLF, QStringLiteral("\n"));
    for (const QString& l : texto.split(QLatin1Char('\n')))
        lineas << blancos + l + blancos;
    return lineas;
}

QStringList TModuloDatos::LineasOutline(QTreeWidget* Outline, const QString& Titulo)
{
    QStringList lineas{Espacios(10) + QStringLiteral("LISTADO DE ") + Titulo.toUpper(),
                       QString()};
    if (!Outline)
        return lineas;
    // The iterator visits a parent before its children, so the printed order is that of the fully
    // expanded tree.
    for (QTreeWidgetItemIterator it(Outline); *it; ++it) {
        int nivel = 1;
        // The depth is one plus the number of ancestors: a top item is indented by 10 blanks, its
        // child by 20 and a grandchild by 30.
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++nivel;
        lineas << Espacios(10 * nivel) + (*it)->text(0);
    }
    return lineas;
}

void TModuloDatos::ListarOutline(QTreeWidget* Outline, const QString& Titulo)
{
    try {
        // Declared before the report so that it is destroyed after it; the report points into this
        // dataset.
        std::unique_ptr<TDataSet> datos;
        auto informe = InformeTextoPlano(LineasOutline(Outline, Titulo), Titulo, datos);
        // When the ImpresoraListados callback is set it replaces the system printer altogether.
        // The flag asks for the print dialog, which ImprimirTexto leaves out by passing false.
        if (ImpresoraListados)
            ImpresoraListados(*informe, true);
        else
            ImprimirEnImpresoraSistema(*this, *informe, true);
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("Error de impresión. Motivo: ") + QString::fromUtf8(e.what()));
    }
}

void TModuloDatos::ImprimirTexto(const QString& Texto, const QString& Titulo,
                                 const QString& Opciones)
{
    try {
        // The same order of declaration as in ListarOutline, for the same reason: the dataset has
        // to outlive the report.
        std::unique_ptr<TDataSet> datos;
        auto informe =
            InformeTextoPlano(LineasImprimirTexto(Texto, Titulo, Opciones), Titulo, datos);
        if (ImpresoraListados)
            ImpresoraListados(*informe, false);
        else
            ImprimirEnImpresoraSistema(*this, *informe, false);
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡Error Imprimiendo el texto!"));
    }
}

void TModuloDatos::ImprimirDocumentoMSWord(const QString&) {}

// Rich text is laid out by the word processor, not read as text: LibreOffice turns the document
// into a PDF in a private folder, and that PDF goes to the printer chosen in PrintDialog1 (through
// CUPS) or is copied to the PDF file chosen there. Cancelling the dialog is no failure; any
// failure is shown and answered false.
bool TModuloDatos::ImprimirDocumentoRTF(const QString& FullPathDocumento, const QString&)
{
    // Shows the reason and yields false, so that a failing step can report and leave in a single
    // return.
    const auto fallo = [](const QString& Motivo) {
        MensajeAviso(QStringLiteral("Error de impresión. Motivo: ") + Motivo);
        return false;
    };
    const QFileInfo documento(FullPathDocumento);
    // Checked before the dialog, so nobody chooses a printer for a document that does not exist; a
    // folder is turned down too.
    if (!documento.isFile())
        return fallo(QStringLiteral("No existe el documento ") + FullPathDocumento);
    if (!EjecutarDialogoImpresion(documento.fileName()))
        return true;
    // The folder and the PDF in it are removed when this function returns, so the file the user
    // asked for has to be a copy.
    QTemporaryDir carpeta;
    if (!carpeta.isValid())
        return fallo(carpeta.errorString());
    office::TLibreOffice libreOffice;
    QString pdf, error;
    if (!libreOffice.Convertir(documento.absoluteFilePath(), QStringLiteral("pdf"), carpeta.path(),
                               pdf, error))
        return fallo(error);
    // ImprimirPDF leaves its reason in error, and fallo runs only when printing answered false.
    if (!PrintDialog1->PrintToFile)
        return TOperacionesPDF::ImprimirPDF(pdf, PrintDialog1->PrinterName, {}, &error) ||
               fallo(error);
    const QString destino = PrintDialog1->FileName;
    // QFile::copy does not overwrite, so an existing target must go first. This comes after the
    // conversion, so a document that cannot be converted leaves the earlier file in place.
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        return fallo(QStringLiteral("No es posible reemplazar el archivo ") + destino);
    if (!QFile::copy(pdf, destino))
        return fallo(QStringLiteral("No es posible escribir el archivo ") + destino);
    return true;
}

// ---- Electronic documents of a record ----

void TModuloDatos::DocumentacionElectronica(const QString& Tabla, const QString& Clave)
{
    if (TratamientoDocumentacionElectronica)
        TratamientoDocumentacionElectronica(Tabla, Clave);
}

bool TModuloDatos::TieneDocumentacionElectronica(const QString& Tabla, const QString& Clave)
{
    // One condition serves both queries; its leading blanks separate it from the table name it is
    // appended to.
    const QString condicion = QStringLiteral("   WHERE NombreTabla = ") +
                              EntreComillas(NombreTablaOriginal(Tabla)) +
                              QStringLiteral("    AND ClaveTabla = ") + EntreComillas(Clave);
    if (HayFilas(EjecutarSentenciaSQL(QStringLiteral("SELECT TOP 1 NombreTabla FROM DOCUTRON") +
                                          condicion,
                                      QStringLiteral("Database"))))
        return true;
    // Reached only when DOCUTRON gave no row. The condition does not look at IdObjeto, so any
    // attachment stored under this table and key counts, a picture included.
    return HayFilas(EjecutarSentenciaSQL(QStringLiteral("SELECT TOP 1 NombreTabla FROM BLOBTAB") +
                                             condicion,
                                         QStringLiteral("Database")));
}

// ---- Multiple deletion ----

bool TModuloDatos::EliminacionMultipleRegistros(TDataSet* Tabla, const QString& MensajeConfirmacion)
{
    // The rows are named by bookmark: a bookmark holds while other rows are deleted, so each
    // row is found again whatever the deletions before it did to the position.
    const auto filas = [Tabla] {
        // A null or closed table gives an empty list, and then nothing is deleted.
        QVariantList marcas;
        if (!Tabla || !Tabla->Active())
            return marcas;
        for (Tabla->First(); !Tabla->Eof() && !Tabla->IsEmpty(); Tabla->Next())
            marcas << Tabla->GetBookmark();
        return marcas;
    };
    const auto eliminar = [Tabla](const QVariant& Marca) {
        const TBookmark marca = Marca.toByteArray();
        // Skipping counts as success, so a row that vanished along with another does not turn the
        // overall result into false.
        if (!Tabla->BookmarkValid(marca))
            return true; // gone with an earlier row
        Tabla->GotoBookmark(marca);
        Tabla->Delete();
        return true;
    };
    // The general overload calls filas after the questions are answered and before the first
    // deletion, so the walk through the table never mixes with the deletes.
    return EliminacionMultipleRegistros(MensajeConfirmacion, filas, eliminar);
}

// Asks, collects the records, deletes them one by one and finally offers the messages gathered on
// the way. False means that the user refused, that the records could not be collected or that at
// least one deletion failed; in the last case other records may well be gone.
bool TModuloDatos::EliminacionMultipleRegistros(const QString& MensajeConfirmacion,
                                                const std::function<QVariantList()>& Registros,
                                                const std::function<bool(const QVariant&)>& Eliminar)
{
    QStringList preguntas{
        QStringLiteral("¡Esta opción elimina todos los registros activos de la tabla!. Puede "
                       "utilizar previamente la opción Filtrar Registros del Menú Ficha para "
                       "limitar los registros a eliminar. ¿Desea continuar?"),
        QStringLiteral("¿Está Vd. realmente seguro de querer eliminar todos los registros "
                       "activos de la tabla?")};
    // The caller's own question is added as a third one, after the two fixed ones.
    if (!MensajeConfirmacion.isEmpty())
        preguntas << MensajeConfirmacion;
    for (const QString& pregunta : preguntas) {
        // The parameter MensajeConfirmacion hides the global function of that name, hence the ::
        // in the calls of this method.
        QString respuesta;
        ::MensajeConfirmacion(pregunta, QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return false; // nothing deleted: the caller must not report a deletion
    }
    auto& mensajeria = TMensajeria::Instance();
    bool correcto = true;
    QString incidencias;
    {
        TEsperaDatos cursor;
        // Set only after all the questions are accepted, so a refusal leaves the module's state
        // untouched.
        EsEliminacionMultiple = true;
        mensajeria.InicializarListaMensajes(QStringLiteral("ON"));
        // Whatever stops the run, the mode ends with it.
        const auto fin = qScopeGuard([this, &mensajeria, &incidencias] {
            EsEliminacionMultiple = false;
            incidencias = mensajeria.ListaMensajes; // the switch below empties it
        });
        QVariantList registros;
        try {
            // If collecting fails, the list stays empty, the loop below does nothing and the
            // result is false.
            registros = Registros();
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
            correcto = false;
        }
        for (const QVariant& registro : registros) {
            try {
                // A false answer and an exception have the same effect: the result is spoiled but
                // the remaining records are still tried.
                if (!Eliminar(registro))
                    correcto = false;
            } catch (const std::exception&) {
                correcto = false;
            }
        }
    }
    if (!incidencias.trimmed().isEmpty()) {
        // The delete handlers' messages are shown now, so the collecting mode ends first.
        mensajeria.InicializarListaMensajes(QStringLiteral("OFF"));
        QString respuesta;
        ::MensajeConfirmacion(QStringLiteral("Han ocurrido incidencias en el proceso de "
                                             "eliminación.¿Desea ver el detalle de las mismas?"),
                              QStringLiteral("SI"), respuesta);
        if (respuesta == QLatin1String("SI")) {
            const QString titulo = QStringLiteral("Incidencias en proceso de eliminación múltiple");
            if (VisorDetalle)
                VisorDetalle(titulo, incidencias);
            else
                MensajeInformacion(incidencias);
        }
    }
    // Needed for the run without incidents, which has not left the collecting mode yet.
    mensajeria.InicializarListaMensajes(QStringLiteral("OFF"));
    return correcto;
}

// The user's criteria select the keys through a query of their own, and each row is then located
// and deleted in Tabla. Rows that meet the criteria but are not found in Tabla are left alone.
void TModuloDatos::EliminacionMultipleRegistros(TXOQQuery* Tabla)
{
    QString respuesta;
    ::MensajeConfirmacion(
        QStringLiteral("¿Está Vd.realmente seguro de querer realizar una eliminación múltiple?"),
        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("NO") || !Tabla)
        return;
    const QString tabla = TablaSentenciaSQL(Tabla->SQL().Text());
    QString valores;
    const QString clausula = GetClausulaWHERETabla(tabla, valores);
    // An empty clause must stop here, since the SELECT below would otherwise cover the whole
    // table.
    if (clausula.trimmed().isEmpty() || clausula.startsWith(QLatin1String("Cancelar")))
        return;
    MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Eliminación Múltiple"),
                    QStringLiteral("Eliminando..."));
    QStringList columnas = NombreCamposTabla(tabla).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList clave =
        NombreCamposIndice(tabla, QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    TXOQDatabase* db = ConexionDatabase(QStringLiteral("Database"));
    // Without a connection, columns or key nothing is deleted, but the progress window opened
    // above is still closed at the end.
    if (db && !columnas.isEmpty() && !clave.isEmpty()) {
        // Being separate from Tabla, this query keeps its own position while Tabla jumps from row
        // to row and deletes.
        TADOQuery seleccion;
        seleccion.SetConnection(&db->Conexion());
        seleccion.SQL().SetText(QStringLiteral("SELECT ") + columnas.join(QLatin1Char(',')) +
                                QStringLiteral(" FROM ") + tabla + QLatin1Char(' ') + clausula);
        try {
            seleccion.Open();
            for (seleccion.First(); !seleccion.Eof(); seleccion.Next()) {
                QVariantList valoresClave;
                // The key values are read by position: for a key "A;B" they are fields 0 and 1 of
                // the SELECT. This relies on NombreCamposTabla listing the key columns first and
                // in the order of the index.
                for (int i = 0; i < clave.size() && i < seleccion.FieldCount(); ++i)
                    valoresClave << seleccion.Fields(i)->Value();
                // Locate gets a bare value for a key of one column and a list for a longer key, in
                // step with the names joined by ";".
                const QVariant buscado =
                    valoresClave.size() == 1 ? valoresClave.first() : QVariant(valoresClave);
                if (Tabla->Locate(clave.join(QLatin1Char(';')), buscado)) {
                    MensajeProgreso(QString(), QStringLiteral("Eliminación Múltiple"),
                                    QStringLiteral("Eliminando..."));
                    Tabla->Delete();
                }
            }
        } catch (const std::exception&) {
            // What was deleted stays deleted; the process reports nothing else.
        }
    }
    // The catch above lets a failed run get here too, so the progress window does not stay open.
    MensajeProgreso(QStringLiteral("OFF"), {}, {});
}
