// The promotions master driven as a real widget over both engines: the key's limits, an
// emptied key, continuous entry with the defaults, the filter memos through the editor, the
// gift article's check, back-office promotions read-only but deletable, pictures taken only as
// BMP, JPEG or PNG by content and deleted with their promotion, and the two failed posts that
// have their own words.
#include "platform/base/Reloj.h"
#include "sales/orders/PedidosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/dialogs/masters/PanelFoto.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDIPROM.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace
{
const QString kLimitePromocion = "¡ El valor debe estar entre 1 y 999999999 !";

class VentanaPromociones : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PROMCION", "OPERARIO", "BLOBTAB"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('REG', 'Taza de regalo')");
        RegistrarVentanasPedidos();
        editor = TfPEDIPROM::EditorFiltro;
        w = std::make_unique<TfPEDIPROM>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        TfPEDIPROM::EditorFiltro = editor;
        PedidosTest::TearDown();
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    void Poner(const QString& campo, const QVariant& valor) { w->Table1->FieldByName(campo)->SetValue(valor); }
    QVariant Valor(const QString& campo) { return w->Table1->FieldByName(campo)->Value(); }
    // Types a key into the key edit and leaves it.
    bool Clave(const QString& texto)
    {
        w->EditCodigo->setFocus(Qt::OtherFocusReason);
        w->EditCodigo->selectAll();
        QTest::keyClick(w->EditCodigo, Qt::Key_Backspace);
        QTest::keyClicks(w->EditCodigo, texto);
        return w->SalirCodigo();
    }
    // A promotion saved through the window under a key.
    void Grabada(int codigo, const QString& descripcion)
    {
        w->AgregarClick();
        ASSERT_TRUE(Clave(QString::number(codigo)));
        Poner("Descripcion", descripcion);
        ASSERT_TRUE(w->GrabarDatos());
        w->pbCancelarClick();
    }
    std::unique_ptr<TfPEDIPROM> w;
    std::function<QString(const QString&, const QString&, const QString&)> editor;
};

TEST_P(VentanaPromociones, KeyLimitsEmptiedKeyAndContinuousEntryWithDefaults)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDIPROM"));
    EXPECT_EQ(w->Caption(), "Maestro de Promociones");
    EXPECT_EQ(w->Name(), "fPEDIPROM");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor("Codigo").toInt(), 1);
    struct Caso
    {
        const char* clave;
        bool aceptada;
    };
    for (const Caso& c : {Caso{"0", false}, Caso{"1000000000", false}, Caso{"-3", false}, Caso{"999999999", true},
                          Caso{"1", true}}) {
        SCOPED_TRACE(c.clave);
        sink.Clear();
        EXPECT_EQ(Clave(c.clave), c.aceptada);
        EXPECT_EQ(Mostrado(kLimitePromocion), !c.aceptada);
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    }
    // Saved, the next new promotion opens at once with the next number and the defaults.
    Poner("Descripcion", "Primavera");
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Filas("SELECT Codigo, Tipo, Situacion, Comportamiento, CodigoMoneda, Origen FROM PROMCION"),
              "1,Lineal,Activa,NoAcumulable,1,ERP");
    EXPECT_EQ(Leer("SELECT FechaInicio FROM PROMCION").toDateTime().date(), Reloj::Hoy());
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor("Codigo").toInt(), 2);
    EXPECT_EQ(Valor("Tipo").toString(), "Lineal");
    EXPECT_EQ(Valor("Origen").toString(), "ERP");
    // A key typed over an existing one is refused; an emptied key abandons the new record.
    sink.Clear();
    EXPECT_FALSE(Clave("1"));
    EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));
    EXPECT_TRUE(Clave(""));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PROMCION").toInt(), 1);
}

TEST_P(VentanaPromociones, FiltersAreStoredWithoutEmptyValuesAndGiftArticleIsChecked)
{
    Grabada(4, "Verano");
    ASSERT_TRUE(w->Table1->Locate("Codigo", 4));
    QStringList vistas;
    QString respuesta;
    TfPEDIPROM::EditorFiltro = [&](const QString& plantilla, const QString& lineas, const QString& titulo) {
        vistas << titulo + "|" + plantilla + "|" + lineas;
        return respuesta;
    };
    respuesta = "Codigo=150..250\r\nOtra=x\r\n(GA)CLIENTE.ZONA=\r\n";
    w->pbEditar_FiltroObjetivos->click();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    EXPECT_EQ(Valor("FiltroObjetivos").toString(), "Codigo=150..250\r\nOtra=x");
    respuesta = "Codigo=\r\n";
    w->pbEditar_FiltroObjetos->click();
    EXPECT_EQ(Valor("FiltroObjetos").toString(), "");
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_TRUE(vistas[0].startsWith("Filtro Objetivos|Codigo=")) << qPrintable(vistas[0]);
    EXPECT_TRUE(vistas[1].startsWith("Filtro Objetos|Codigo=")) << qPrintable(vistas[1]);
    // An unknown gift article stops the post and says so; a known one shows its description.
    Poner("CodigoArticuloRegalo", "NOHAY");
    sink.Clear();
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("¡No existe el Artículo NOHAY!"));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    Poner("CodigoArticuloRegalo", "REG");
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Filas("SELECT FiltroObjetivos, CodigoArticuloRegalo FROM PROMCION WHERE Codigo = 4"),
              "Codigo=150..250\r\nOtra=x,REG");
    EXPECT_EQ(Leer("SELECT FiltroObjetos FROM PROMCION WHERE Codigo = 4").toString(), "");
    EXPECT_EQ(w->EditDescripcionArticuloRegalo->text(), "Taza de regalo");
}

TEST_P(VentanaPromociones, BackOfficePromotionIsReadOnlyButTheNetPriceMarkAndDeletable)
{
    Grabada(5, "Externa");
    Grabada(6, "Propia");
    TTempFolder carpeta;
    const QString png = carpeta.File("foto.png");
    QImage imagen(4, 3, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(png, "PNG"));
    ASSERT_TRUE(w->Table1->Locate("Codigo", 5));
    ASSERT_TRUE(w->PanelFoto->GuardarFoto(png));
    Ejecutar("UPDATE PROMCION SET Origen = 'BackOffice', EsPrecioNeto = 'NO', Tipo = 'Escalado' WHERE Codigo = 5");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("Codigo", 5));
    EXPECT_TRUE(w->EsBackOffice());
    EXPECT_TRUE(w->EditDescripcion->ReadOnly());
    EXPECT_TRUE(w->EditFiltroObjetivos->ReadOnly());
    EXPECT_FALSE(w->EditTipo->isEnabled());
    EXPECT_FALSE(w->EditCodigoMoneda->isEnabled());
    EXPECT_FALSE(w->pbEditar_FiltroObjetivos->isEnabled());
    EXPECT_FALSE(w->EditEsPrecioNeto->ReadOnly());
    // The filter editor and the look-ups do not open on it.
    bool abierto = false;
    TfPEDIPROM::EditorFiltro = [&](const QString&, const QString& l, const QString&) {
        abierto = true;
        return l;
    };
    w->BuscarDatosDBEdit(w->EditFiltroObjetos);
    EXPECT_FALSE(abierto);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    // Its net price mark still changes, whatever kind the outside system gave it.
    w->EditEsPrecioNeto->click();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Filas("SELECT EsPrecioNeto, Tipo FROM PROMCION WHERE Codigo = 5"), "SI,Escalado");
    // Added with duplication, a copy takes its values but is a promotion of this program.
    w->Agregar->SetCaption("&Agregar con Duplicación");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor("Codigo").toInt(), 7);
    EXPECT_EQ(Valor("Descripcion").toString(), "Externa");
    EXPECT_EQ(Valor("Origen").toString(), "ERP");
    EXPECT_FALSE(w->EditDescripcion->ReadOnly());
    w->pbCancelarClick();
    w->Agregar->SetCaption("&Agregar");
    // Another origin is editable again.
    ASSERT_TRUE(w->Table1->Locate("Codigo", 6));
    EXPECT_FALSE(w->EditDescripcion->ReadOnly());
    EXPECT_TRUE(w->EditTipo->isEnabled());
    EXPECT_TRUE(w->pbEditar_FiltroObjetivos->isEnabled());
    // Deleted with its picture.
    ASSERT_TRUE(w->Table1->Locate("Codigo", 5));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'PROMCION' AND ClaveTabla = '5'").toInt(), 1);
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(Mostrado("¿ Está seguro de querer eliminar el registro ?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PROMCION WHERE Codigo = 5").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB").toInt(), 0);
}

TEST_P(VentanaPromociones, PicturesOnlyBmpJpegOrPngByContentUpTo10MB)
{
    Grabada(8, "Con foto");
    ASSERT_TRUE(w->Table1->Locate("Codigo", 8));
    TTempFolder carpeta;
    QImage imagen(5, 4, QImage::Format_RGB32);
    imagen.fill(Qt::green);
    const auto escribir = [&](const QString& nombre, const QByteArray& datos) {
        QFile f(carpeta.File(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return f.fileName();
    };
    // A text file dropped on the panel is refused, whatever its name says.
    const QString texto = escribir("nota.png", "no soy una imagen");
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(texto)});
    QDragEnterEvent entrada(QPoint(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->PanelFoto, &entrada);
    QDropEvent soltar(QPointF(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    sink.Clear();
    QApplication::sendEvent(w->PanelFoto, &soltar);
    EXPECT_TRUE(Mostrado("El archivo " + texto + " no es una imagen válida"))
        << (sink.Shown().isEmpty() ? std::string("nada") : sink.Shown().last().text.toStdString());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB").toInt(), 0);
    // A picture in another format (a PPM) is refused too; one above 10 MB as well.
    const QString ppm = carpeta.File("foto.jpg");
    ASSERT_TRUE(imagen.save(ppm, "PPM"));
    EXPECT_FALSE(w->PanelFoto->GuardarFoto(ppm));
    const QString grande = escribir("grande.bmp", QByteArray(TfPEDIPROM::kTamanoMaximoFoto + 1, 'B'));
    sink.Clear();
    EXPECT_FALSE(w->PanelFoto->GuardarFoto(grande));
    EXPECT_TRUE(Mostrado("La imagen " + grande + " ocupa más de 10 MB y no se puede guardar"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB").toInt(), 0);
    // BMP, JPEG and PNG are taken by their content, even under another name; each decodes
    // with a reader of its own when one is installed.
    const QString identify = QStandardPaths::findExecutable("identify");
    for (const char* formato : {"BMP", "JPEG", "PNG"}) {
        SCOPED_TRACE(formato);
        const QString archivo = carpeta.File(QString("foto_%1.img").arg(formato));
        ASSERT_TRUE(imagen.save(archivo, formato));
        EXPECT_TRUE(w->PanelFoto->GuardarFoto(archivo));
        if (!identify.isEmpty()) {
            QProcess p;
            p.start(identify, {"-format", "%m %w %h", archivo});
            ASSERT_TRUE(p.waitForFinished(20000));
            // (ImageMagick names a BMP by its version, "BMP3".)
            const QString visto = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
            EXPECT_TRUE(visto.startsWith(formato) && visto.endsWith(" 5 4")) << qPrintable(visto);
        }
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'PROMCION' AND ClaveTabla = '8'").toInt(), 1);
    w->PanelFoto->MostrarRegistro("PROMCION", "8");
    EXPECT_EQ(w->PanelFoto->Foto->Picture().size(), QSize(5, 4));
}

TEST_P(VentanaPromociones, TakenKeyAndConcurrentChangeHaveTheirOwnWords)
{
    Grabada(3, "Otoño");
    // Another workstation saves the same key after it was checked: the new record stays to be
    // corrected.
    w->AgregarClick();
    ASSERT_TRUE(Clave("9"));
    Ejecutar("INSERT INTO PROMCION (Codigo, Descripcion, Origen) VALUES (9, 'Ajena', 'ERP')");
    sink.Clear();
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("¡ Este registro ya existe !"));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    w->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT Descripcion FROM PROMCION WHERE Codigo = 9").toString(), "Ajena");
    // Another user changed the record being edited: it is read again.
    ASSERT_TRUE(w->Table1->Locate("Codigo", 3));
    w->Table1->Edit();
    Poner("Descripcion", "Mía");
    Ejecutar("UPDATE PROMCION SET Descripcion = 'Suya' WHERE Codigo = 3");
    sink.Clear();
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT Descripcion FROM PROMCION WHERE Codigo = 3").toString(), "Suya");
}

INSTANTIATE_FOR_ENGINES(VentanaPromociones);
} // namespace
