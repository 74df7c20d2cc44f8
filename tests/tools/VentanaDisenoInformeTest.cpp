// The report designer through its real widgets, on both engines: the lists edited through
// their pickers and buttons with the statement following every change, the report's life
// cycle (a failed save keeps the stored row), the layout page's grid, and the distribution:
// users, the settings copy, export and import of the exchange file.
#include "ConsultasFixture.h"


#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/CopiaBusqueda.h"
#include "core/dialogs/TfGENEBUSG.h"
#include "platform/db/dataset/Field.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "support/TempFolder.h"
#include "tools/query/DefinicionInforme.h"
#include "tools/query/windows/RegistroConsultas.h"
#include "tools/query/windows/TfGENECINF.h"
#include "tools/query/windows/TfGENEUINF.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableWidget>

namespace
{
namespace IP = InformePersonalizado;

class VentanaDisenoInforme : public ConsultasVentanasTest
{
protected:
    void SetUp() override
    {
        ConsultasVentanasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro) VALUES ('Prueba', 'P1', 'F')");
    }
    void TearDown() override
    {
        if (modulo) {
            modulo->SeleccionOpciones = nullptr;
            modulo->DialogoArchivo = nullptr;
        }
        ConsultasVentanasTest::TearDown();
    }
    // Every picker answers with the next of these texts.
    void Elegir(QStringList respuestas)
    {
        auto cola = std::make_shared<QStringList>(std::move(respuestas));
        modulo->SeleccionOpciones = [cola](const QString&, const QString&) {
            return cola->isEmpty() ? QString() : cola->takeFirst();
        };
    }
    void Informe(const QString& nombre, const IP::TDefinicion& d)
    {
        Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro, Instrucciones) VALUES ('GeneradorInformes', ?, ?, ?)",
                 {nombre, IP::GenerarSentenciaSQL(d), IP::GetInstrucciones(d)});
    }
    QString Guardado(const QString& nombre, const char* campo = "Instrucciones")
    {
        return Leer(QString("SELECT ") + campo + " FROM FILTRO WHERE NombreTabla = 'GeneradorInformes' AND Descripcion = ?", {nombre})
            .toString();
    }
    static IP::TDefinicion Definicion()
    {
        IP::TDefinicion d;
        d.Tablas = {"FILTRO"};
        d.Columnas = {"FILTRO.Descripcion AS 'Nombre'", "FILTRO.NombreTabla"};
        d.Restricciones = {"FILTRO.NombreTabla = 'Prueba'"};
        d.Ordenacion = {"FILTRO.Descripcion AS 'Nombre'"};
        d.Opciones = "FormatoColumnar,";
        return d;
    }
    static QStringList Elementos(QListWidget* l)
    {
        QStringList e;
        for (int i = 0; i < l->count(); ++i)
            e << l->item(i)->text();
        return e;
    }
    static TButton* Boton(TfGENECINF& v, const QString& nombre) { return v.findChild<TButton*>(nombre); }
    int AnchoTitulo(TfGENECINF& v, const QString& t) { return QFontMetrics(v.SGFormatoColumnas->font()).horizontalAdvance(t) + 8; }
};

TEST_P(VentanaDisenoInforme, ListasYSentenciaAlDia)
{
    TfGENECINF v;
    EXPECT_TRUE(v.NombreInforme().isEmpty());
    EXPECT_EQ(v.SGFormatoColumnas->columnCount(), 0);
    EXPECT_TRUE(v.PanelFormatoColumnas->isVisibleTo(&v) || !v.isVisible());
    sink.Script({"Nuevo"});
    v.pbNuevo->click();
    ASSERT_EQ(v.NombreInforme(), "Nuevo");
    EXPECT_FALSE(Guardado("Nuevo").isNull());

    Elegir({"FILTRO", "FILTRO.Descripcion\r\nFILTRO.NombreTabla"});
    Boton(v, "pbAgregar_LBTablas")->click();
    Boton(v, "pbAgregar_LBColumnas")->click();
    EXPECT_EQ(Elementos(v.LBColumnas), QStringList({"FILTRO.Descripcion", "FILTRO.NombreTabla"}));
    EXPECT_EQ(v.SentenciaSQL(), "SELECT FILTRO.Descripcion, FILTRO.NombreTabla\r\nFROM FILTRO\r\n");
    ASSERT_EQ(v.SGFormatoColumnas->columnCount(), 2);
    EXPECT_EQ(v.Formato()[0].Ancho, AnchoTitulo(v, v.Formato()[0].Titulo));

    // A column already listed with a title: a second, untitled one; its title set by a double click.
    v.LBColumnas->setCurrentRow(0);
    sink.Script({"A<b>"});
    v.CambiarTituloColumna();
    EXPECT_EQ(Elementos(v.LBColumnas)[0], "FILTRO.Descripcion AS 'A<b>'");
    EXPECT_TRUE(v.WebBrowser1->toHtml().contains("A&lt;b&gt;")) << qPrintable(v.WebBrowser1->toHtml());
    Elegir({"FILTRO.Descripcion"});
    Boton(v, "pbAgregar_LBColumnas")->click();
    EXPECT_EQ(v.LBColumnas->count(), 3);

    // Sort and its direction.
    Elegir({"FILTRO.Descripcion AS 'A<b>'"});
    Boton(v, "pbAgregar_LBOrdenacion")->click();
    v.LBOrdenacion->setCurrentRow(0);
    v.CambiarDireccionOrdenacion();
    EXPECT_EQ(Elementos(v.LBOrdenacion), QStringList({"FILTRO.Descripcion AS 'A<b>' DESC"}));
    EXPECT_TRUE(v.SentenciaSQL().contains("ORDER BY FILTRO.Descripcion DESC"))
        << qPrintable(v.SentenciaSQL());
    EXPECT_EQ(v.LBOrdenacion->item(0)->foreground().color(), QColor(Qt::blue));
    // Renaming the column keeps the sort descending.
    v.LBColumnas->setCurrentRow(0);
    sink.Script({"Nombre"});
    v.CambiarTituloColumna();
    EXPECT_EQ(Elementos(v.LBOrdenacion), QStringList({"FILTRO.Descripcion AS 'Nombre' DESC"}));

    // A group: greyed in the columns, hidden in the grid and written -1; back when removed.
    Elegir({"FILTRO.NombreTabla"});
    Boton(v, "pbAgregar_LBGrupos")->click();
    EXPECT_EQ(v.LBColumnas->item(1)->foreground().color(), v.palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_TRUE(v.SGFormatoColumnas->isColumnHidden(1));
    EXPECT_EQ(v.GetFormatoColumnas().section('|', 1, 1), "-1");
    v.LBGrupos->setCurrentRow(0);
    Boton(v, "pbEliminar_LBGrupos")->click();
    EXPECT_FALSE(v.SGFormatoColumnas->isColumnHidden(1));
    EXPECT_EQ(v.Formato()[1].Ancho, AnchoTitulo(v, v.Formato()[1].Titulo));

    // Moving a column moves it in the statement.
    v.LBColumnas->setCurrentRow(1);
    Boton(v, "pbSubir_LBColumnas")->click();
    EXPECT_TRUE(v.SentenciaSQL().startsWith("SELECT FILTRO.NombreTabla, FILTRO.Descripcion AS 'Nombre'"));
    EXPECT_EQ(v.LBColumnas->currentRow(), 0);

    // Removing a table: "NO" removes nothing, "SI" every reference.
    v.LBTablas->setCurrentRow(0);
    sink.Script({"NO"});
    Boton(v, "pbEliminar_LBTablas")->click();
    EXPECT_EQ(v.LBColumnas->count(), 3);
    sink.Script({"SI"});
    Boton(v, "pbEliminar_LBTablas")->click();
    EXPECT_TRUE(MensajeMostrado("Esta acción eliminará todas las referencias del informe a la tabla FILTRO. ¿Está seguro de continuar?"));
    for (QListWidget* l : {v.LBTablas, v.LBColumnas, v.LBOrdenacion, v.LBGrupos})
        EXPECT_EQ(l->count(), 0);
    EXPECT_TRUE(v.SentenciaSQL().isEmpty());
    EXPECT_EQ(v.SGFormatoColumnas->columnCount(), 0);
}

TEST_P(VentanaDisenoInforme, CicloDeVida)
{
    Informe("B", Definicion());
    Informe("C", Definicion());
    TfGENECINF v;
    EXPECT_EQ(v.NombreInforme(), "B"); // the first in name order
    // Stored without widths: the grid's widths are new, so it counts as modified until saved.
    EXPECT_TRUE(v.InformeModificado());
    ASSERT_TRUE(v.GrabarInforme("B"));
    EXPECT_FALSE(v.InformeModificado());
    EXPECT_EQ(v.LBColumnas->count(), 2);

    sink.Script({"C"});
    v.pbNuevo->click();
    EXPECT_TRUE(MensajeMostrado("¡El nombre del informe indicado ya existe!"));
    EXPECT_EQ(v.NombreInforme(), "B");

    // A failed insert keeps the stored report.
    const QString antes = Guardado("B");
    v.OrientacionApaisada->setChecked(true);
    EXPECT_TRUE(v.InformeModificado());
    Averia("FILTRO", "INSERT");
    EXPECT_FALSE(v.GrabarInforme("B"));
    QuitarAveria("FILTRO", "INSERT");
    EXPECT_TRUE(std::any_of(sink.Shown().begin(), sink.Shown().end(), [](const auto& m) {
        return m.text.startsWith("¡No ha sido posible grabar el registro!. Motivo: ");
    }));
    EXPECT_EQ(Guardado("B"), antes);
    EXPECT_TRUE(v.GrabarInforme("B"));
    EXPECT_TRUE(Guardado("B").contains("OrientacionApaisada,"));

    // "Guardar como..." onto another report asks; "NO" keeps it.
    const QString c = Guardado("C");
    sink.Script({"C", "NO"});
    v.pbGuardar2_Como->click();
    EXPECT_TRUE(MensajeMostrado("¡El nombre del informe indicado ya existe!. ¿Desea reemplazarlo?"));
    EXPECT_EQ(Guardado("C"), c);
    EXPECT_EQ(v.NombreInforme(), "B");
    sink.Script({"A"});
    v.pbGuardar2_Como->click();
    EXPECT_EQ(v.NombreInforme(), "A");
    EXPECT_EQ(Guardado("A"), Guardado("B"));

    // Print of a modified report asks, saves, and opens the runner on it.
    v.SepararPorPaginas->setChecked(true);
    sink.Script({"SI"});
    v.pbImprimir->click();
    EXPECT_TRUE(MensajeMostrado("El informe debe ser guardado antes de imprimir. ¿Desea continuar?"));
    EXPECT_TRUE(Guardado("A").contains("SepararPorPaginas,"));
    ASSERT_TRUE(v.Ejecutor);
    EXPECT_EQ(v.Ejecutor->NombreInforme(), "A");
    EXPECT_EQ(v.Ejecutor->SentenciaSQL, Guardado("A", "Filtro"));
    delete v.Ejecutor.data();

    // Deleting the first report shows the next first; the only one an empty designer.
    sink.Script({"SI"});
    v.pbEliminar->click();
    EXPECT_EQ(v.NombreInforme(), "B");
    EXPECT_TRUE(Guardado("A").isEmpty());
    for (const char* n : {"B", "C"}) {
        Q_UNUSED(n);
        sink.Script({"SI"});
        v.pbEliminar->click();
    }
    EXPECT_TRUE(v.NombreInforme().isEmpty());
    EXPECT_EQ(v.LBColumnas->count(), 0);
}

// Saving asks the sort question of the test run first, then, as the statement fails, whether
// to save anyway; "NO" keeps the stored report.
TEST_P(VentanaDisenoInforme, PreguntasAlGrabarUnInformeConErrores)
{
    IP::TDefinicion d = Definicion();
    d.Grupos = {"FILTRO.NombreTabla"};
    d.Restricciones = {"FILTRO.NoExiste = 1"};
    Informe("Roto", d);
    TfGENECINF v;
    ASSERT_EQ(v.NombreInforme(), "Roto");
    const QString antes = Guardado("Roto");
    sink.Clear();
    sink.Script({"NO", "NO"});
    EXPECT_FALSE(v.GrabarInforme("Roto"));
    QStringList preguntas;
    for (const auto& m : sink.Shown())
        if (m.kind == "C")
            preguntas << m.text;
    ASSERT_EQ(preguntas.size(), 2) << qPrintable(preguntas.join(" / "));
    EXPECT_EQ(preguntas[0], IP::PreguntaCorregirOrdenacion());
    EXPECT_EQ(preguntas[1], "El informe contiene errores. ¿Desea continuar con la grabación?");
    EXPECT_EQ(Guardado("Roto"), antes);

    // Copying to other companies asks first; "NO" copies nothing.
    sink.Script({"NO"});
    v.pbCopiar2_AOtrasEmpresas->click();
    EXPECT_TRUE(MensajeMostrado("Esta opción copiará el registro actual en la empresa destino. ¿Desea continuar?"));
}

TEST_P(VentanaDisenoInforme, PaginaDeFormato)
{
    IP::TDefinicion d = Definicion();
    d.FormatoColumnas = "50|20|";
    Informe("Anchos", d);
    d.FormatoColumnas = "50|";
    Informe("Otro recuento", d);
    TfGENECINF v;
    ASSERT_EQ(v.NombreInforme(), "Anchos");
    EXPECT_EQ(v.Formato()[0].Ancho, 315);
    EXPECT_EQ(v.SGFormatoColumnas->columnWidth(0), 315);
    EXPECT_EQ(v.GetFormatoColumnas(), "50|20|");

    // Moving a grid column moves the column element and the statement.
    v.SGFormatoColumnas->horizontalHeader()->moveSection(1, 0);
    QApplication::processEvents();
    EXPECT_EQ(Elementos(v.LBColumnas), QStringList({"FILTRO.NombreTabla", "FILTRO.Descripcion AS 'Nombre'"}));
    EXPECT_TRUE(v.SentenciaSQL().startsWith("SELECT FILTRO.NombreTabla, FILTRO.Descripcion"));
    EXPECT_EQ(v.GetFormatoColumnas(), "20|50|");

    // "Autoajuste": 0 changes nothing; 190 fills 570 px.
    sink.Script({"0"});
    v.pbAjustar_Auto->click();
    EXPECT_EQ(v.GetFormatoColumnas(), "20|50|");
    sink.Script({"190"});
    v.pbAjustar_Auto->click();
    EXPECT_EQ(v.Formato()[0].Ancho + v.Formato()[1].Ancho + 1, 570);

    // The card layout hides the grid and still writes the widths.
    v.FormatoFicha->click();
    EXPECT_FALSE(v.PanelFormatoColumnas->isVisibleTo(&v));
    EXPECT_EQ(v.GetOpciones(), "FormatoFicha(1,3),");
    EXPECT_FALSE(v.GetFormatoColumnas().isEmpty());

    // Another count of widths is ignored on loading and rewritten at the next save.
    v.CargarInforme("Otro recuento");
    EXPECT_EQ(v.Formato()[0].Ancho, AnchoTitulo(v, "Nombre"));
    ASSERT_TRUE(v.GrabarInforme("Otro recuento"));
    EXPECT_EQ(IP::LeerInstrucciones(Guardado("Otro recuento")).FormatoColumnas.count('|'), 2);
}

// The millimetre ruler and the column grid's cells as painted: ticks 2, 5 and 13 pixels high
// at every millimetre, 5 and 10, the part past the page (210 mm, 297 landscape) in the button
// colour with its ticks in it too; a cell in the window colour with a rectangle 2 pixels in.
TEST_P(VentanaDisenoInforme, ReglaYCeldasPintadas)
{
    Informe("Anchos", Definicion());
    TfGENECINF v;
    v.PageControl1->SetActivePage(v.PagFormato);
    v.resize(1600, 900);
    v.show();
    QApplication::processEvents();
    ASSERT_GE(v.PaintBox1->width(), 300 * v.PixelesPorMilimetro);
    const int ppm = v.PixelesPorMilimetro;
    const QPalette paleta = v.PaintBox1->palette();
    const QRgb texto = paleta.color(QPalette::Text).rgb(), fondo = paleta.color(QPalette::Base).rgb(),
               boton = paleta.color(QPalette::Button).rgb();
    ASSERT_NE(fondo, boton);
    const auto pixel = [&](int x, int y) { return v.PaintBox1->grab().toImage().pixel(x, y); };
    struct TPunto {
        int x, y;
        QRgb color;
        const char* que;
    };
    const TPunto vertical[] = {
        {0, 0, texto, "0 mm, 13 px"},          {0, 12, texto, "0 mm, 13 px"},     {ppm, 1, texto, "1 mm, 2 px"},
        {ppm, 3, fondo, "1 mm, not 3 px"},     {5 * ppm, 4, texto, "5 mm, 5 px"}, {5 * ppm, 6, fondo, "5 mm, not 6 px"},
        {ppm + 1, 0, fondo, "between ticks"},  {209 * ppm, 0, texto, "209 mm"},   {210 * ppm, 0, boton, "210 mm: off the page"},
        {210 * ppm + 1, 8, boton, "off the page"}, {209 * ppm + 1, 8, fondo, "on the page"},
    };
    for (const TPunto& p : vertical)
        EXPECT_EQ(pixel(p.x, p.y), p.color) << p.que;
    v.OrientacionApaisada->click();
    EXPECT_EQ(pixel(210 * ppm, 0), texto);
    EXPECT_EQ(pixel(296 * ppm + 1, 8), fondo);
    EXPECT_EQ(pixel(297 * ppm + 1, 8), boton);

    QTableWidget* g = v.SGFormatoColumnas;
    const QRect celda = g->visualRect(g->model()->index(0, 0));
    const QImage imagen = g->viewport()->grab().toImage();
    const QRgb ventana = g->palette().color(QPalette::Base).rgb(), trazo = g->palette().color(QPalette::Text).rgb();
    EXPECT_EQ(imagen.pixel(celda.topLeft() + QPoint(1, 1)), ventana);
    EXPECT_EQ(imagen.pixel(celda.topLeft() + QPoint(2, 2)), trazo);
    EXPECT_EQ(imagen.pixel(celda.topLeft() + QPoint(3, 3)), ventana);
    EXPECT_EQ(imagen.pixel(celda.topLeft() + QPoint(celda.width() / 2, 2)), trazo);
}

// The search (button and double click on the name): the search dialog on the reports of this
// kind; the chosen one is loaded, a cancelled search keeps the one shown.
TEST_P(VentanaDisenoInforme, BusquedaDeInformes)
{
    Informe("Anchos", Definicion());
    Informe("Otro", Definicion());
    TfGENECINF v;
    ASSERT_EQ(v.NombreInforme(), "Anchos");
    ASSERT_TRUE(v.GrabarInforme("Anchos"));
    int filas = -1;
    AlMostrar<TfGENEBUSG>([&](TfGENEBUSG* f) {
        filas = f->ClientDataSet1->RecordCount();
        for (f->ClientDataSet1->First(); !f->ClientDataSet1->Eof(); f->ClientDataSet1->Next())
            if (f->ClientDataSet1->FieldByName("Descripcion")->AsString() == "Otro")
                break;
        f->pbAceptar->click();
    });
    v.pbBuscar->click();
    EXPECT_EQ(filas, 2); // the reports only, not the other kinds' rows of FILTRO
    EXPECT_EQ(v.NombreInforme(), "Otro");
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) { f->pbCancelar->click(); });
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(v.edNombreInforme, &doble);
    EXPECT_EQ(v.NombreInforme(), "Otro");
}

TEST_P(VentanaDisenoInforme, DistribucionExportacionEImportacion)
{
    IP::TDefinicion d = Definicion();
    d.UsuariosAutorizados = "CONF,";
    Informe("Con usuarios", d);
    d.UsuariosAutorizados.clear();
    Informe("Destino", d);
    Usuarios({TUsuario("CONF", "Configurador")});
    CodigoUsuarioActivo = "CONF";
    TfGENECINF v;
    v.PausaAviso = 0;
    ASSERT_EQ(v.NombreInforme(), "Con usuarios");
    EXPECT_EQ(v.UsuariosAutorizados, "CONF,");
    ASSERT_TRUE(v.pbUsuarios_RestringirAUsuarios->isEnabled());

    // The current users offered chosen; none chosen lifts the restriction.
    QString ofrecidos;
    modulo->SeleccionOpciones = [&](const QString&, const QString& o) {
        ofrecidos = o;
        return QString();
    };
    v.pbUsuarios_RestringirAUsuarios->click();
    EXPECT_TRUE(ofrecidos.contains("*CONF - ")) << qPrintable(ofrecidos);
    EXPECT_TRUE(v.UsuariosAutorizados.isEmpty());
    EXPECT_TRUE(MensajeMostrado("Recuerde que los cambios realizados no serán efectivos hasta que las aplicaciones de "
                                "los usuarios afectados sean cerradas y abiertas de nuevo"));
    // A cancelled host dialog: the report in no menu.
    v.AplicacionesContenedoras = "EDI,";
    v.pbConfigurar_PersonalizarMenu->click();
    EXPECT_TRUE(v.AplicacionesContenedoras.isEmpty());

    // Copying the settings from a report without users drops the key in the targets.
    Ejecutar("UPDATE FILTRO SET Instrucciones = ? WHERE Descripcion = 'Destino'",
             {IP::GetInstrucciones(Definicion()) + "\r\nUsuariosAutorizados=LECTOR,"});
    v.UsuariosAutorizados.clear();
    v.AplicacionesContenedoras = "EDI,";
    Elegir({"Destino\r\nYa no existe"});
    sink.Script({"SI"});
    v.pbCopiar_Configuracion->click();
    const QString destino = Guardado("Destino");
    EXPECT_FALSE(destino.contains("UsuariosAutorizados=LECTOR")) << qPrintable(destino);
    EXPECT_TRUE(IP::LeerInstrucciones(destino).UsuariosAutorizados.isEmpty());
    EXPECT_EQ(IP::LeerInstrucciones(destino).AplicacionesContenedoras, "EDI,");

    // Export saves first and writes the exchange file; import under a new name gives the same report.
    TTempFolder carpeta;
    const QString archivo = carpeta.File("INFORME.TXT");
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return archivo; };
    sink.Script({"SI"});
    v.pbExportar->click();
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith("NombreTabla=GeneradorInformes\r\nDescripcion=Con usuarios\r\nFiltro=SELECT ")) << bytes.constData();
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_TRUE(bytes.contains("\xB7")); // "·" in Windows-1252 for the line breaks
    sink.Script({"NO", "Importado"});
    v.pbImportar->click();
    EXPECT_EQ(v.NombreInforme(), "Importado");
    EXPECT_EQ(Guardado("Importado"), Guardado("Con usuarios"));
    EXPECT_EQ(Guardado("Importado", "Filtro"), Guardado("Con usuarios", "Filtro"));

    // A name in use fails and leaves that report.
    const QString antes = Guardado("Destino");
    sink.Script({"NO", "Destino"});
    v.pbImportar->click();
    EXPECT_TRUE(std::any_of(sink.Shown().begin(), sink.Shown().end(), [](const auto& m) {
        return m.text.startsWith("¡No ha sido posible grabar el registro!. Motivo: ");
    }));
    EXPECT_EQ(Guardado("Destino"), antes);

    // A file whose statement is not its definition's: the generated statement is stored.
    IP::TIntercambio ajeno;
    ajeno.Descripcion = "Ajeno";
    ajeno.Filtro = "DELETE FROM FILTRO";
    ajeno.Instrucciones = IP::GetInstrucciones(Definicion());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(IP::EscribirIntercambio(ajeno));
    f.close();
    sink.Script({"NO", "Ajeno"});
    v.pbImportar->click();
    EXPECT_EQ(Guardado("Ajeno", "Filtro"), IP::GenerarSentenciaSQL(Definicion()));
}

// The stored row of the shown report, and only it, goes to the company chosen (its name, with
// a quote, a literal in the copy's condition).
TEST_P(VentanaDisenoInforme, CopiaAOtraEmpresaSoloElInformeMostrado)
{
    Informe("Copia'do", Definicion());
    Informe("Otro", Definicion());
    Informe("x' OR '1'='1", Definicion());
    const QString otra = EmpresaDestinoCopia({"FILTRO"});
    TfGENECINF v;
    ASSERT_EQ(v.NombreInforme(), "Copia'do");
    v.OrientacionApaisada->setChecked(true); // not saved: the stored row is copied
    CopiarAEmpresa2([&] { v.pbCopiar2_AOtrasEmpresas->click(); });
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.FILTRO").toInt(), 1);
    EXPECT_EQ(Leer("SELECT Descripcion FROM " + otra + ".dbo.FILTRO").toString(), "Copia'do");
    EXPECT_EQ(Leer("SELECT Instrucciones FROM " + otra + ".dbo.FILTRO").toString(), Guardado("Copia'do"));
}

TEST_P(VentanaDisenoInforme, RegistradaParaElMenu)
{
    RegistrarConsultas();
    std::unique_ptr<QWidget> w(TRegistroClases::Instance().CrearVentana("TfGENECINF", nullptr));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), "fGENECINF");
    EXPECT_EQ(w->windowTitle(), "Configuración de Informes Personalizados");
}
} // namespace

INSTANTIATE_FOR_ENGINES(VentanaDisenoInforme);
