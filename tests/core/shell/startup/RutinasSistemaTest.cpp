#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/ConsultaIA.h"
#include "core/shell/startup/RutinasMetaObjeto.h"
#include "core/shell/startup/RutinasProceso.h"
#include "core/shell/startup/RutinasRegistro.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Registro.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QObject>
#include <QStandardPaths>
#include <gtest/gtest.h>

// A window-like object with the operations and properties the framework looks up by name.
class TVentanaPrueba : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DataField MEMBER m_campo)
    Q_PROPERTY(Estado Modo MEMBER m_modo)
    Q_PROPERTY(int SoloLectura READ SoloLectura)
public:
    enum Estado { Inactivo, Editando };
    Q_ENUM(Estado)
    int SoloLectura() const { return 7; }
    QObject* remitente = nullptr;
    int llamadasSinParametros = 0;
public slots:
    void AgregarClick(QObject* Sender) { remitente = Sender; }
    void FormActivate() { ++llamadasSinParametros; }

private:
    QString m_campo = "CODIGO";
    Estado m_modo = Inactivo;
};

namespace
{

class RutinasSistemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TMensajeria::Instance().SetSink(&sink);
        TRegistro::EstablecerArchivo(temporal.File("registro.ini"));
    }
    void TearDown() override
    {
        TRegistro::EstablecerArchivo({});
        TMensajeria::Instance().SetSink(nullptr);
    }
    TTempFolder temporal;
    THeadlessMessageSink sink;
};

TEST_F(RutinasSistemaTest, RegistryValuesByType)
{
    const QString clave = "\\Software\\Tarvelo\\Prueba\\";
    EscribirValorRegistro("HKEY_CURRENT_USER", clave, "Numero", "dword", "120");
    EscribirValorRegistro("HKEY_CURRENT_USER", clave, "NoNumero", "dword", "abc");
    EscribirValorRegistro("HKEY_CURRENT_USER", clave, "Texto", "string", "hola, mundo");
    EscribirValorRegistro("HKEY_CURRENT_USER", clave, "Byte", "binary", "511");
    EscribirValorRegistro("HKEY_NINGUNA", clave, "Numero", "dword", "1");

    EXPECT_EQ(LeerValorRegistroClave("HKEY_CURRENT_USER", clave, "Numero", "dword"), "120");
    EXPECT_EQ(LeerValorRegistroClave("HKEY_CURRENT_USER", clave, "NoNumero", "dword"), "0");
    EXPECT_EQ(LeerValorRegistroClave("HKEY_CURRENT_USER", clave, "Texto", "string"), "hola, mundo");
    EXPECT_EQ(LeerValorRegistroClave("HKEY_CURRENT_USER", clave, "Byte", "binary"), "255");
    EXPECT_EQ(LeerValorRegistroClave("HKEY_NINGUNA", clave, "Numero", "dword"), "");
    EXPECT_TRUE(sink.Shown().isEmpty());

    // A missing value warns unless silent; a text read as a number fails.
    EXPECT_EQ(LeerValorRegistroClave("HKEY_CURRENT_USER", clave, "Falta", "string"), "");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_TRUE(sink.Shown()[0].text.startsWith("Falta en " + clave +
                                                ","
                                                " presenta el siguiente error: "));
    EXPECT_EQ(LeerValorRegistroClave("HKEY_CURRENT_USER", clave, "Texto", "dword"), "");
    EXPECT_EQ(sink.Shown().size(), 2);
    sink.Clear();
    EXPECT_EQ(LeerValorRegistro("RootKey=HKEY_CURRENT_USER\r\nClave=" + clave +
                                "\r\nNombreValor=Falta\r\nTipo=dword\r\nOpciones=Silenciosa"),
              "");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(RutinasSistemaTest, MethodsAndPropertiesByName)
{
    TVentanaPrueba ventana;
    QObject remitente;
    EXPECT_TRUE(EjecutarMetodo(&ventana, "AgregarClick", &remitente));
    EXPECT_EQ(ventana.remitente, &remitente);
    EXPECT_FALSE(EjecutarMetodo(&ventana, "Eliminar1Click", &remitente));
    EXPECT_FALSE(EjecutarMetodo(&ventana, "FormActivate", &remitente)); // wrong signature
    EXPECT_FALSE(EjecutarMetodo(nullptr, "AgregarClick", &remitente));
    EjecutarMetodoSinParametros(&ventana, "FormActivate");
    EjecutarMetodoSinParametros(&ventana, "FormResize");
    EXPECT_EQ(ventana.llamadasSinParametros, 1);
    EXPECT_TRUE(ExisteMetodo(&ventana, "AgregarClick"));
    EXPECT_TRUE(ExisteMetodo(&ventana, "FormActivate"));
    EXPECT_FALSE(ExisteMetodo(&ventana, "Buscar1Click"));
    EXPECT_FALSE(ExisteMetodo(&ventana, "destroyed")); // a signal is not an operation

    EXPECT_TRUE(ExistePropiedad(&ventana, "DataField"));
    EXPECT_FALSE(ExistePropiedad(&ventana, "datafield"));
    EXPECT_EQ(LeerPropiedad(&ventana, "DataField").toString(), "CODIGO");
    EXPECT_EQ(LeerPropiedad(&ventana, "Modo").toString(), "Inactivo");
    EXPECT_FALSE(LeerPropiedad(&ventana, "Caption").isValid());
    AsignarPropiedad(&ventana, "DataField", "NOMBRE");
    AsignarPropiedad(&ventana, "Modo", "Editando");
    AsignarPropiedad(&ventana, "SoloLectura", 3); // not writable: ignored
    AsignarPropiedad(&ventana, "Inexistente", 3);
    EXPECT_EQ(LeerPropiedad(&ventana, "DataField").toString(), "NOMBRE");
    EXPECT_EQ(LeerPropiedad(&ventana, "Modo").toString(), "Editando");
    EXPECT_EQ(LeerPropiedad(&ventana, "SoloLectura").toInt(), 7);
}

TEST_F(RutinasSistemaTest, StartingProgramsWithArgumentLists)
{
    const QString sh = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(sh.isEmpty());
    // Arguments reach the program as they are: no shell sees "; rm" or quotes.
    const QString salida = temporal.File("salida.txt");
    EXPECT_EQ(EjecutarOcultoYEsperar(sh, {"-c", "printf '%s' \"$1\" > \"$2\"; exit 3", "sh",
                                          "a; rm -rf x 'b'", salida}),
              3);
    QFile archivo(salida);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), "a; rm -rf x 'b'");
    EXPECT_TRUE(sink.Shown().isEmpty());

    EXPECT_EQ(EjecutarOcultoYEsperar(temporal.File("noexiste"), {}), -1);
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_TRUE(sink.Shown()[0].text.startsWith("Error de Creación del Proceso: "));

    sink.Clear();
    EXPECT_TRUE(EjecutarPrograma(sh, {"-c", "exit 0"}));
    EXPECT_FALSE(EjecutarPrograma(temporal.File("noexiste"), {"P=038064018"}, "Oculto SinMensaje"));
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_FALSE(EjecutarPrograma(temporal.File("noexiste"), {"P=038064018"}));
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text,
              "El archivo " + temporal.File("noexiste") + " no ha sido encontrado.");
}

TEST_F(RutinasSistemaTest, StartFailureTexts)
{
    QFile datos(temporal.File("datos.txt"));
    ASSERT_TRUE(datos.open(QIODevice::WriteOnly));
    datos.close();
    EXPECT_EQ(MotivoFalloInicio(temporal.File("no/hay/prog")), "El camino(path) del archivo " +
                                                                   temporal.File("no/hay/prog") +
                                                                   " no ha sido encontrado.");
    EXPECT_EQ(MotivoFalloInicio("programa-que-no-existe-xyz"),
              "El archivo programa-que-no-existe-xyz no ha sido encontrado.");
    EXPECT_EQ(MotivoFalloInicio(temporal.File("datos.txt")),
              "El archivo " + temporal.File("datos.txt") +
                  " no es válido o no es una aplicación Win32.");
}

TEST_F(RutinasSistemaTest, GrabarArchivoBat)
{
    EXPECT_TRUE(GrabarArchivoBat(temporal.File("orden.bat"), "linea 1\r\nlínea 2", 10));
    QFile archivo(temporal.File("orden.bat"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()), "linea 1\r\nlínea 2");
    EXPECT_FALSE(GrabarArchivoBat(temporal.File("no/hay/orden.bat"), "x", 10));
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_TRUE(sink.Shown()[0].text.startsWith("Error de Creación del Archivo (.bat). Motivo: "));
}

TEST_F(RutinasSistemaTest, ConsultaIADecision)
{
    struct Caso {
        const char* nivel;
        const char* opciones;
        bool abrir;
        const char* params;
        bool modal;
    };
    const Caso casos[] = {
        {"Ninguno", "Origen:TXOQDBGrid", false, "", false},
        {"Consultas", "", false, "", false},
        {"Consultas", "Origen:GetTransactSQL", false, "", false},
        {"Consultas", "Origen:TXOQDBGrid", true, "Origen:TXOQDBGrid", true},
        {"Lectura", "x Origen:TfGENEPREV", true, "Origen:TfGENEPREV", true},
        {"Lectura", "", false, "", false},
        {"Total", "", true, "Origen:General", false},
        {"Total", "Origen:GetTransactSQL(FullAccess)", true, "Origen:GetTransactSQL(FullAccess)",
         true},
        {"Total", "Origen:GetTransactSQL", true, "Origen:GetTransactSQL", true},
    };
    for (const auto& c : casos) {
        const auto d = DecidirConsultaIA(c.nivel, c.opciones);
        EXPECT_EQ(d.Abrir, c.abrir) << c.nivel << " " << c.opciones;
        EXPECT_EQ(d.Params, c.params) << c.nivel << " " << c.opciones;
        EXPECT_EQ(d.Modal, c.modal) << c.nivel << " " << c.opciones;
    }
}

TEST_F(RutinasSistemaTest, ConsultarIAWarnsOrOpens)
{
    const QString nivelPrevio = ConfiguracionInicio().NivelAccesoIA;
    QString respuesta = "previa";
    ConfiguracionInicio().NivelAccesoIA = "Ninguno";
    ConsultarIA("adjunto.txt", "", respuesta);
    EXPECT_EQ(respuesta, "");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "Su nivel de acceso a la IA es insuficiente. Póngase en "
                                    "contacto con su Administrador.");

    QString adjuntoRecibido;
    AsignarAbridorIA([&](const QString& adjunto, const TDecisionConsultaIA&) {
        adjuntoRecibido = adjunto;
        return QStringLiteral("respuesta de la IA");
    });
    ConfiguracionInicio().NivelAccesoIA = "Total";
    ConsultarIA("adjunto.txt", "", respuesta);
    EXPECT_EQ(respuesta, ""); // the main menu's child window answers nothing
    EXPECT_EQ(adjuntoRecibido, "adjunto.txt");
    ConsultarIA("adjunto.txt", "Origen:TXOQDBGrid", respuesta);
    EXPECT_EQ(respuesta, "respuesta de la IA");
    ConsultarIA({}, "Origen:GetTransactSQL(FullAccess)", respuesta);
    EXPECT_EQ(respuesta, "respuesta de la IA"); // the console's statement comes back
    AsignarAbridorIA(nullptr);
    ConfiguracionInicio().NivelAccesoIA = nivelPrevio;
}

} // namespace

#include "RutinasSistemaTest.moc"
